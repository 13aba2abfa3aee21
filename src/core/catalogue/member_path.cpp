#include "catalogue/member_path.h"

#include "catalogue/index_loader.h"

#include "catalogue/index_stream.h"

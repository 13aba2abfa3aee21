#include "catalogue/index_reader.h"

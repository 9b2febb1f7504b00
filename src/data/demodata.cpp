#include "data/demodata.h"

#include "result_test_util.h"

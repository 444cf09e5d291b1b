#include "qvmodel/objects/ZJSTotal.h"

#include <algorithm>
#include <iterator>

void ZJSTotal::clear()
{
    name.clear();
    code.clear();
    std::fill(std::begin(row), std::end(row), 0);
}

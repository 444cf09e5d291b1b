// qvmap: prints the map of the house (docs/map.md) of the tree at a root.
//   qvmap <root> > docs/map.md
// Exits 1, naming each, when a file or folder cannot be described.
#include "tools/map/house_map.h"

#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmap <source root>\n");
        return 2;
    }
    qv::map::Map m = qv::map::make_map(argv[1]);
    std::cout << m.markdown;
    for (const std::string &f : m.faults)
        std::cerr << f << "\n";
    return m.faults.empty() ? 0 : 1;
}

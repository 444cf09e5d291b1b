// The theories the benchmarks time, one copy each so that the benchmarks of
// a library and of its window measure the same work. ASCII only: the window
// benchmarks are Qt sources.
#ifndef BENCH_BENCH_THEORIES_H
#define BENCH_BENCH_THEORIES_H

#include "qvmodel/theory/ZTheory.h"

#include <tuple>

namespace bench {

// The prediction's eight items: average time over 3 races, the place rating
// over 5 races, the win and top-two rates, the jockey's win rate and its
// class win rate over 12 months, the trainer's win rate over 12 months and
// the sire at the course over 24 months.
inline ZTheory prediction_theory()
{
    ZTheory t;
    t.settitle("\x94\xaa\x8d\x80\x96\xda"); // "eight items"
    t.additem(1, 20, 0, 3);
    t.additem(8, 15, 0, 5);
    t.additem(13, 15, 0, 0);
    t.additem(12, 10, 0, 0);
    t.additem(24, 10, 0, 12);
    t.additem(92, 10, 0, 12);
    t.additem(44, 10, 0, 12);
    t.additem(61, 10, 0, 24);
    return t;
}

// The simulation's eight items, of every group, registered ones first.
inline ZTheory simulation_theory()
{
    ZTheory t;
    t.settitle("bench");
    for (auto [no, p1, p2] :
         {std::tuple{13, 0, 0}, {24, 0, 12}, {44, 0, 12}, {61, 0, 12}, {79, 0, 0}, {92, 0, 12}, {1, 0, 5}, {22, 0, 12}})
        t.additem(no, 10, p1, p2);
    return t;
}

} // namespace bench

#endif

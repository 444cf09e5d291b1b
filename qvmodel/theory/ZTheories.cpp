// ZTheories: the user's stored theories, listed, stored, deleted, exported and
// imported through the theory store of qvbase, and the static catalogue of the
// 101 prediction items: names, descriptions, parameter kinds and defaults,
// search and display groups, and the validation of a theory.
#include "qvmodel/theory/ZTheories.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

// ---- The catalogue -----------------------------------------------------------------

// Search group, kinds of parameters 1 and 2, their defaults, item number,
// display group; one row per display position.
const int ZTheories::param_table[102][7] = {
    {-1, 0, 0, 0, 0, 0, -1},   {0, 0, 0, 0, 0, 45, 0}, // 1 競走馬実績
    {0, 0, 0, 0, 0, 13, 0},                            // 2 競走馬勝率
    {0, 0, 0, 0, 0, 12, 0},                            // 3 競走馬連対率
    {0, 0, 0, 0, 0, 39, 0},                            // 4 競走馬３着内率
    {0, 0, 0, 0, 0, 80, 0},                            // 5 競走馬２着率
    {0, 0, 0, 0, 0, 85, 0},                            // 6 競走馬３着率
    {0, 1, 2, 0, 3, 11, 0},                            // 7 距離適性
    {0, 1, 0, 200, 0, 15, 0},                          // 8 競走馬距離勝率
    {0, 1, 0, 200, 0, 14, 0},                          // 9 競走馬距離連対率
    {0, 1, 0, 200, 0, 40, 0},                          // 10 競走馬距離３着内率
    {0, 1, 0, 200, 0, 81, 0},                          // 11 競走馬距離２着率
    {0, 1, 0, 200, 0, 86, 0},                          // 12 競走馬距離３着率
    {0, 0, 0, 0, 0, 18, 0},                            // 13 競走馬ｺｰｽ適性
    {0, 1, 0, 200, 0, 68, 0},                          // 14 競走馬ｺｰｽ実績
    {0, 1, 0, 200, 0, 72, 0},                          // 15 競走馬ｺｰｽ勝率
    {0, 1, 0, 200, 0, 74, 0},                          // 16 競走馬ｺｰｽ連対率
    {0, 1, 0, 200, 0, 76, 0},                          // 17 競走馬ｺｰｽ３着内率
    {0, 0, 0, 0, 0, 10, 0},                            // 18 競走馬競馬場実績
    {0, 1, 0, 0, 0, 53, 0},                            // 19 競走馬ﾚｰｽ実績
    {0, 0, 0, 0, 0, 17, 0},                            // 20 競走馬馬場適性
    {0, 0, 0, 0, 0, 49, 0},                            // 21 競走馬開催実績
    {0, 0, 2, 0, 5, 8, 0},                             // 22 着順評価
    {0, 0, 0, 0, 0, 32, 0},                            // 23 枠順実績
    {0, 0, 0, 0, 0, 33, 0},                            // 24 頭数実績
    {0, 0, 0, 0, 0, 35, 0},                            // 25 競走馬季節実績
    {0, 0, 0, 0, 0, 36, 0},                            // 26 競走馬騎手実績
    {0, 0, 2, 0, 3, 6, 0},                             // 27 斤量評価
    {0, 0, 0, 0, 0, 34, 0},                            // 28 競走馬格評価
    {3, 0, 3, 0, 24, 21, 0},                           // 29 血統
    {0, 0, 0, 0, 0, 78, 0},                            // 30 穴馬期待度
    {3, 1, 3, 0, 12, 65, 3},                           // 31 種牡馬距離適性
    {3, 1, 3, 200, 24, 19, 3},                         // 32 種牡馬距離実績
    {3, 1, 3, 200, 24, 20, 3},                         // 33 種牡馬ｺｰｽ実績
    {3, 0, 3, 0, 12, 61, 3},                           // 34 種牡馬競馬場実績
    {3, 1, 3, 0, 24, 55, 3},                           // 35 種牡馬ﾚｰｽ実績
    {3, 0, 3, 0, 24, 52, 3},                           // 36 種牡馬開催実績
    {3, 0, 3, 0, 24, 48, 3},                           // 37 種牡馬季節実績
    {1, 0, 3, 0, 12, 22, 1},                           // 38 騎手実績
    {1, 0, 3, 0, 12, 24, 1},                           // 39 騎手勝率
    {1, 0, 3, 0, 12, 23, 1},                           // 40 騎手連対率
    {1, 0, 3, 0, 12, 41, 1},                           // 41 騎手３着内率
    {1, 0, 3, 0, 12, 82, 1},                           // 42 騎手２着率
    {1, 0, 3, 0, 12, 87, 1},                           // 43 騎手３着率
    {1, 1, 3, 0, 12, 63, 1},                           // 44 騎手距離適性
    {1, 1, 3, 0, 12, 26, 1},                           // 45 騎手距離勝率
    {1, 1, 3, 0, 12, 25, 1},                           // 46 騎手距離連対率
    {1, 1, 3, 0, 12, 42, 1},                           // 47 騎手距離３着内率
    {1, 1, 3, 0, 12, 83, 1},                           // 48 騎手距離２着率
    {1, 1, 3, 0, 12, 88, 1},                           // 49 騎手距離３着率
    {1, 0, 3, 0, 24, 71, 1},                           // 50 騎手ｺｰｽ適性
    {1, 1, 3, 200, 24, 69, 1},                         // 51 騎手ｺｰｽ実績
    {1, 1, 3, 200, 24, 73, 1},                         // 52 騎手ｺｰｽ勝率
    {1, 1, 3, 200, 24, 75, 1},                         // 53 騎手ｺｰｽ連対率
    {1, 1, 3, 200, 24, 77, 1},                         // 54 騎手ｺｰｽ３着内率
    {1, 0, 3, 0, 12, 90, 1},                           // 55 騎手ｸﾗｽ実績
    {1, 0, 3, 0, 12, 92, 1},                           // 56 騎手ｸﾗｽ勝率
    {1, 0, 3, 0, 12, 91, 1},                           // 57 騎手ｸﾗｽ連対率
    {1, 0, 3, 0, 12, 93, 1},                           // 58 騎手ｸﾗｽ３着内率
    {1, 0, 3, 0, 12, 94, 1},                           // 59 騎手ｸﾗｽ２着率
    {1, 0, 3, 0, 12, 95, 1},                           // 60 騎手ｸﾗｽ３着率
    {1, 0, 3, 0, 12, 59, 1},                           // 61 騎手競馬場実績
    {1, 1, 3, 0, 12, 27, 1},                           // 62 騎手ﾚｰｽ実績
    {1, 0, 3, 0, 12, 62, 1},                           // 63 騎手馬場適性
    {1, 0, 3, 0, 24, 50, 1},                           // 64 騎手開催実績
    {1, 0, 3, 0, 12, 66, 1},                           // 65 騎手着順評価
    {1, 0, 3, 0, 12, 57, 1},                           // 66 騎手枠順実績
    {1, 0, 3, 0, 12, 58, 1},                           // 67 騎手頭数実績
    {1, 0, 3, 0, 24, 46, 1},                           // 68 騎手季節実績
    {1, 0, 3, 0, 12, 67, 1},                           // 69 騎手トレーナー実績
    {2, 0, 3, 0, 12, 29, 2},                           // 70 トレーナー実績
    {2, 0, 3, 0, 12, 44, 2},                           // 71 トレーナー勝率
    {2, 0, 3, 0, 12, 28, 2},                           // 72 トレーナー連対率
    {2, 0, 3, 0, 12, 43, 2},                           // 73 トレーナー３着内率
    {2, 0, 3, 0, 12, 84, 2},                           // 74 トレーナー２着率
    {2, 0, 3, 0, 12, 89, 2},                           // 75 トレーナー３着率
    {2, 1, 3, 0, 12, 64, 2},                           // 76 トレーナー距離適性
    {2, 1, 3, 200, 12, 56, 2},                         // 77 トレーナー距離実績
    {2, 1, 3, 0, 12, 54, 2},                           // 78 トレーナーﾚｰｽ実績
    {2, 1, 3, 200, 24, 70, 2},                         // 79 トレーナーｺｰｽ実績
    {2, 0, 3, 0, 12, 96, 2},                           // 80 トレーナーｸﾗｽ実績
    {2, 0, 3, 0, 12, 98, 2},                           // 81 トレーナーｸﾗｽ勝率
    {2, 0, 3, 0, 12, 97, 2},                           // 82 トレーナーｸﾗｽ連対率
    {2, 0, 3, 0, 12, 99, 2},                           // 83 トレーナーｸﾗｽ３着内率
    {2, 0, 3, 0, 12, 100, 2},                          // 84 トレーナーｸﾗｽ２着率
    {2, 0, 3, 0, 12, 101, 2},                          // 85 トレーナーｸﾗｽ３着率
    {2, 0, 3, 0, 12, 60, 2},                           // 86 トレーナー競馬場実績
    {2, 0, 3, 0, 24, 51, 2},                           // 87 トレーナー開催実績
    {2, 0, 3, 0, 24, 47, 2},                           // 88 トレーナー季節実績
    {0, 0, 2, 0, 3, 1, 4},                             // 89 平均タイム
    {0, 0, 0, 0, 0, 2, 4},                             // 90 最高タイム
    {0, 1, 2, 0, 3, 3, 4},                             // 91 前半３Ｆ
    {0, 1, 2, 0, 3, 4, 4},                             // 92 上がり３Ｆ
    {0, 1, 2, 200, 3, 5, 4},                           // 93 着差タイム
    {0, 0, 2, 0, 5, 7, 6},                             // 94 人気評価
    {0, 1, 2, 200, 3, 9, 6},                           // 95 オッズ評価
    {4, 0, 3, 0, 24, 30, 6},                           // 96 ｺｰｽ出目
    {0, 0, 2, 0, 3, 16, 5},                            // 97 レコード指数
    {5, 0, 0, 0, 0, 31, 5},                            // 98 予想印
    {5, 0, 0, 0, 0, 37, 5},                            // 99 予想オッズ
    {0, 0, 0, 0, 0, 38, 5},                            // 100 調教印
    {0, 0, 0, 0, 0, 79, 5},                            // 101 レイティング
};

// Indexed by item number, not by table row, with an empty slot 0 so that number n sits at desc[n].
// The text before the first carriage return is the item's name, which searchitem cuts out, so
// editing that part also renames the item.
const char *const ZTheories::desc[102] = {
    "",
    "平均タイム\r\n出走馬の同距離でのタイム評価（指定レース数の平均タイム）\r\n",                      // 1
    "最高タイム\r\n出走馬の同距離での最高タイム評価（過去の全出走レースを参照）\r\n",                  // 2
    "前半３Ｆ\r\n出走馬の指定距離での前半３ハロンタイム評価（指定距離範囲の指定レース数平均)\r\n",     // 3
    "上がり３Ｆ\r\n出走馬の指定距離での上がり３ハロンタイム評価（指定距離範囲の指定レース数平均)\r\n", // 4
    "着差タイム\r\n出走馬の指定距離での着差タイム評価（指定距離範囲の指定レース数平均)\r\n",           // 5
    "斤量評価\r\n出走馬の登録斤量によるタイム評価（（今回の斤量）－（同距離での最高タイム時の斤量））×0."
    "2＋同距離での最高タイム\r\n",                                                                            // 6
    "人気評価\r\n出走馬の指定レース数の人気評価（出走頭数÷人気)\r\n",                                         // 7
    "着順評価\r\n出走馬の指定レース数の着順評価（出走頭数÷着順)\r\n",                                         // 8
    "オッズ評価\r\n出走馬の指定距離範囲の指定レース数オッズ平均\r\n",                                         // 9
    "競走馬競馬場実績\r\n出走馬の該当競馬場での実績（同競馬場での着順平均を表示）\r\n",                       // 10
    "距離適性\r\n出走馬の指定距離での着順評価（指定距離範囲の指定レース数平均着順表示)\r\n",                  // 11
    "競走馬連対率\r\n過去の全レースの連対率評価（（１着＋２着）÷出走数）\r\n",                                // 12
    "競走馬勝率\r\n過去の全レースの評価（１着÷出走数）\r\n",                                                  // 13
    "競走馬距離連対率\r\n過去の全レースの指定距離範囲での連対率評価（（１着＋２着）÷出走数）\r\n",            // 14
    "競走馬距離勝率\r\n過去の全レースの指定距離範囲での勝率評価（１着÷出走数）\r\n",                          // 15
    "レコード指数\r\n出走馬の指定レース数のレコード指数平均\r\n",                                             // 16
    "競走馬馬場適性\r\n競走馬の推定馬場での実績（過去の該当馬場での着順実績)\r\n",                            // 17
    "競走馬ｺｰｽ適性\r\n出走馬の芝もしくはダート実績（過去の芝もしくはダートでの着順実績)\r\n",                 // 18
    "種牡馬距離実績\r\n指定期間の指定距離範囲での産駒の勝率\r\n",                                             // 19
    "種牡馬ｺｰｽ実績\r\n指定期間の該当競馬場とコースでの産駒の勝率\r\n",                                        // 20
    "血統\r\n指定期間の産駒の着順評価\r\n",                                                                   // 21
    "騎手実績\r\n指定期間の関東・関西総合の評価（１着数)\r\n",                                                // 22
    "騎手連対率\r\n指定期間の連対率評価（（１着＋２着）÷出走数)\r\n",                                         // 23
    "騎手勝率\r\n指定期間の勝率評価(１着÷出走数)\r\n",                                                        // 24
    "騎手距離連対率\r\n指定期間の指定距離範囲での連対率評価（（１着＋２着)÷出走数)\r\n",                      // 25
    "騎手距離勝率\r\n指定期間の指定距離範囲での勝率評価（１着÷出走数)\r\n",                                   // 26
    "騎手ﾚｰｽ実績\r\n指定期間、指定距離範囲の同コースでの１，２，３着表示\r\n",                                // 27
    "トレーナー連対率\r\n指定期間の連対率評価（（１着＋２着）÷出走数）\r\n",                                  // 28
    "トレーナー実績\r\n指定期間の関東・関西総合の評価（１着数）\r\n",                                         // 29
    "ｺｰｽ出目\r\n指定期間の該当競馬場およびコースでの馬番別１，２，３着評価\r\n",                              // 30
    "予想印\r\n当該レースの予想印の評価\r\n",                                                                 // 31
    "枠順実績\r\n出走馬の当該レースの枠順（内、中、外）での実績評価\r\n",                                     // 32
    "頭数実績\r\n出走馬の当該レースの頭数（少頭数、中頭数、多頭数）での実績評価\r\n",                         // 33
    "競走馬格評価\r\n出走馬の格の評価\r\n",                                                                   // 34
    "競走馬季節実績\r\n出走馬の当該レースの季節（春、夏、秋、冬）での実績評価\r\n",                           // 35
    "競走馬騎手実績\r\n出走馬の当該レースの騎手の実績評価\r\n",                                               // 36
    "予想オッズ\r\n当該レースの予想オッズの評価\r\n",                                                         // 37
    "調教印\r\n当該レースの各出走馬の調教印",                                                                 // 38
    "競走馬３着内率\r\n過去の全レースの３着内率評価（（１着＋２着＋３着）÷出走数）\r\n",                      // 39
    "競走馬距離３着内率\r\n過去の全レースの指定距離範囲での３着内率評価（（１着＋２着＋３着）÷出走数）\r\n",  // 40
    "騎手３着内率\r\n指定期間の３着内率評価（（１着＋２着＋３着）÷出走数)\r\n",                               // 41
    "騎手距離３着内率\r\n指定期間の指定距離範囲での３着内率評価（（１着＋２着＋３着)÷出走数)\r\n",            // 42
    "トレーナー３着内率\r\n指定期間の３着内率評価（（１着＋２着＋３着）÷出走数）\r\n",                        // 43
    "トレーナー勝率\r\n指定期間の勝率評価（１着÷出走数）\r\n",                                                // 44
    "競走馬実績\r\n実績評価（１着数)\r\n",                                                                    // 45
    "騎手季節実績\r\n騎手の当該レースの季節（春、夏、秋、冬）での実績評価\r\n",                               // 46
    "トレーナー季節実績\r\nトレーナーの当該レースの季節（春、夏、秋、冬）での実績評価\r\n",                   // 47
    "種牡馬季節実績\r\n種牡馬産駒の当該レースの季節（春、夏、秋、冬）での実績評価\r\n",                       // 48
    "競走馬開催実績\r\n競走馬の指定開催での実績評価\r\n",                                                     // 49
    "騎手開催実績\r\n騎手の指定開催での実績評価\r\n",                                                         // 50
    "トレーナー開催実績\r\nトレーナーの指定開催での実績評価\r\n",                                             // 51
    "種牡馬開催実績\r\n種牡馬産駒の指定開催での実績評価\r\n",                                                 // 52
    "競走馬ﾚｰｽ実績\r\n指定距離範囲の同コースでの１，２，３着評価\r\n",                                        // 53
    "トレーナーﾚｰｽ実績\r\n指定期間、指定距離範囲の同コースでの１，２，３着評価\r\n",                          // 54
    "種牡馬ﾚｰｽ実績\r\n指定期間、指定距離範囲の同コースでの１，２，３着評価\r\n",                              // 55
    "トレーナー距離実績\r\n指定期間の指定距離範囲でのトレーナーの勝率\r\n",                                   // 56
    "騎手枠順実績\r\n騎手の当該レースの枠順（内、中、外）での実績評価\r\n",                                   // 57
    "騎手頭数実績\r\n騎手の当該レースの頭数（少頭数、中頭数、多頭数）での実績評価\r\n",                       // 58
    "騎手競馬場実績\r\n騎手の該当競馬場での実績（同競馬場での着順平均を表示）\r\n",                           // 59
    "トレーナー競馬場実績\r\nトレーナーの該当競馬場での実績（同競馬場での着順平均を表示）\r\n",               // 60
    "種牡馬競馬場実績\r\n種牡馬の該当競馬場での実績（同競馬場での着順平均を表示）\r\n",                       // 61
    "騎手馬場適性\r\n騎手の推定馬場での実績（過去の該当馬場での着順実績)\r\n",                                // 62
    "騎手距離適性\r\n騎手の指定距離での着順評価（指定距離範囲の指定レース数平均着順表示)\r\n",                // 63
    "トレーナー距離適性\r\nトレーナーの指定距離での着順評価（指定距離範囲の指定レース数平均着順表示)\r\n",    // 64
    "種牡馬距離適性\r\n種牡馬の指定距離での着順評価（指定距離範囲の指定レース数平均着順表示)\r\n",            // 65
    "騎手着順評価\r\n騎手の指定レース数の着順評価（出走頭数÷着順)\r\n",                                       // 66
    "騎手トレーナー実績\r\n騎手の当該レースのトレーナーの実績評価\r\n",                                       // 67
    "競走馬ｺｰｽ実績\r\n該当競馬場とコースでの競走馬の勝率\r\n",                                                // 68
    "騎手ｺｰｽ実績\r\n指定期間の該当競馬場とコースでの騎手の勝率\r\n",                                          // 69
    "トレーナーｺｰｽ実績\r\n指定期間の該当競馬場とコースでのトレーナーの勝率\r\n",                              // 70
    "騎手ｺｰｽ適性\r\n騎手の芝もしくはダート実績（過去の芝もしくはダートでの着順実績)\r\n",                     // 71
    "競走馬ｺｰｽ勝率\r\n該当競馬場とコースでの競走馬の勝率評価（１着÷出走数)\r\n",                              // 72
    "騎手ｺｰｽ勝率\r\n指定期間の該当競馬場とコースでの騎手の勝率評価（１着÷出走数)\r\n",                        // 73
    "競走馬ｺｰｽ連対率\r\n該当競馬場とコースでの競走馬の連対率評価（（１着＋２着)÷出走数)\r\n",                 // 74
    "騎手ｺｰｽ連対率\r\n指定期間の該当競馬場とコースでの騎手の連対率評価（（１着＋２着)÷出走数)\r\n",           // 75
    "競走馬ｺｰｽ３着内率\r\n該当競馬場とコースでの競走馬の３着内率評価（（１着＋２着＋３着)÷出走数)\r\n",       // 76
    "騎手ｺｰｽ３着内率\r\n指定期間の該当競馬場とコースでの騎手の３着内率評価（（１着＋２着＋３着)÷出走数)\r\n", // 77
    "穴馬期待度\r\n競走馬の穴馬期待度\r\n",                                                                   // 78
    "レイティング\r\n当該レースのレイティングの評価\r\n",                                                     // 79
    "競走馬２着率\r\n過去の全レースの２着率評価（２着÷出走数）\r\n",                                          // 80
    "競走馬距離２着率\r\n過去の全レースの指定距離範囲での２着率評価（２着÷出走数）\r\n",                      // 81
    "騎手２着率\r\n指定期間の２着率評価（２着÷出走数)\r\n",                                                   // 82
    "騎手距離２着率\r\n指定期間の指定距離範囲での２着率評価（２着÷出走数)\r\n",                               // 83
    "トレーナー２着率\r\n指定期間の２着率評価（２着÷出走数）\r\n",                                            // 84
    "競走馬３着率\r\n過去の全レースの３着率評価（３着÷出走数）\r\n",                                          // 85
    "競走馬距離３着率\r\n過去の全レースの指定距離範囲での３着率評価（３着÷出走数）\r\n",                      // 86
    "騎手３着率\r\n指定期間の３着率評価（３着÷出走数)\r\n",                                                   // 87
    "騎手距離３着率\r\n指定期間の指定距離範囲での３着率評価（３着÷出走数)\r\n",                               // 88
    "トレーナー３着率\r\n指定期間の３着率評価（３着÷出走数）\r\n",                                            // 89
    "騎手ｸﾗｽ実績\r\n指定期間の同クラスレースにおける関東・関西総合の評価（１着数)\r\n",                       // 90
    "騎手ｸﾗｽ連対率\r\n指定期間・同クラスレースの連対率評価（(１着＋２着)÷出走数)\r\n",                        // 91
    "騎手ｸﾗｽ勝率\r\n指定期間・同クラスレースの勝率評価（１着÷出走数)\r\n",                                    // 92
    "騎手ｸﾗｽ３着内率\r\n指定期間・同クラスレースの３着内率評価（(１着＋２着＋３着)÷出走数)\r\n",              // 93
    "騎手ｸﾗｽ２着率\r\n指定期間・同クラスレースの２着率評価（２着÷出走数)\r\n",                                // 94
    "騎手ｸﾗｽ３着率\r\n指定期間・同クラスレースの３着率評価（３着÷出走数)\r\n",                                // 95
    "トレーナーｸﾗｽ実績\r\n指定期間の同クラスレースにおける関東・関西総合の評価（１着数)\r\n",                 // 96
    "トレーナーｸﾗｽ連対率\r\n指定期間・同クラスレースの連対率評価（(１着＋２着)÷出走数)\r\n",                  // 97
    "トレーナーｸﾗｽ勝率\r\n指定期間・同クラスレースの勝率評価（１着÷出走数)\r\n",                              // 98
    "トレーナーｸﾗｽ３着内率\r\n指定期間・同クラスレースの３着内率評価（(１着＋２着＋３着)÷出走数)\r\n",        // 99
    "トレーナーｸﾗｽ２着率\r\n指定期間・同クラスレースの２着率評価（２着÷出走数)\r\n",                          // 100
    "トレーナーｸﾗｽ３着率\r\n指定期間・同クラスレースの３着率評価（３着÷出走数)\r\n",                          // 101
};

// Kept in table row order: slot i holds row i + 1. A position (0 to 100) is thus one less than a
// row (1 to 101), and neither is an item number. The list is static and shared by all objects.
_tagTHITEMNAME ZTheories::itemname[101];
// Zero means the names are not built yet. searchitem sets it after the last entry is written, and
// the getters build the list on demand while it is still zero.
int ZTheories::itemnamecount = 0;

namespace {

// Row 0 of the table is a filler and is not counted. Rows and item numbers both run from 1 to 101
// but are different orders: row 1 is item 45, and item 1 is row 89.
constexpr int kRows = 101;

// ZThItem::candidates walks these arrays in order, so a value added, removed or moved shifts the
// position of later candidates. check accepts exactly these values, so removing one also makes
// imported theories that use it fail.
constexpr int kDistances[] = {0, 200, 400, 600};
constexpr int kRaceCounts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999};
constexpr int kMonths[] = {1, 3, 6, 12, 24};
// An unused parameter still has one value, so the nested loops over both kinds run at least once.
// An item with kinds 0 and 0 yields one candidate; an empty array would yield none.
constexpr int kNone[] = {0};

// Row 0 must fail here: it is the filler row and also what getitemofst returns for an unknown
// number. The row getters can then take that result directly and answer with their fallback
// values.
bool is_row(int row) { return row >= 1 && row <= kRows; }

} // namespace

// Joins the two tables: each row supplies an item number, and that number selects the text that
// holds the name. A repeated call rebuilds the same entries.
int ZTheories::searchitem()
{
    for (int row = 1; row <= kRows; ++row) {
        _tagTHITEMNAME &entry = itemname[row - 1];
        // Clearing the whole entry supplies the zero byte after the name, because the copy below
        // writes at most one byte less than the field holds.
        std::memset(&entry, 0, sizeof entry);
        entry.no = param_table[row][kItemNo];
        // The text is found through the row's item number. Row 1 holds number 45, so its name
        // comes from desc[45], not desc[1].
        const char *text = desc[entry.no];
        // Stops at the first carriage return, or at the end of the text if there is none, so the
        // description after the name is left out.
        std::size_t n = std::strcspn(text, "\r");
        std::memcpy(entry.name, text, std::min(n, sizeof entry.name - 1));
    }
    itemnamecount = kRows;
    return kRows;
}

namespace {

// Lets the getters be called in any order without a setup call. Once the names exist this costs
// one comparison. searchitem reads the constant tables directly and does not come back here, so
// there is no recursion.
void need_names()
{
    if (ZTheories::itemnamecount == 0)
        ZTheories::getitemcount();
}

} // namespace

int ZTheories::getitemcount()
{
    if (itemnamecount == 0)
        searchitem();
    return itemnamecount;
}

// pos counts from 0 in table row order, so it is the row minus one. A position outside 0 to 100
// gives an empty string, not an error.
std::string ZTheories::getitemname(int pos)
{
    need_names();
    if (pos < 0 || pos >= kRows)
        return "";
    return ZUtil::delendspc(itemname[pos].name, sizeof itemname[pos].name);
}

// Converts a position to its item number, such as 0 to 45. The failure value is -1, which no item
// uses.
int ZTheories::getitemno(int pos)
{
    need_names();
    return pos >= 0 && pos < kRows ? itemname[pos].no : -1;
}

// Goes from number to row to position: number 1 is found at row 89, so the name is read from
// position 88. An unknown number gives row 0 and an empty string.
std::string ZTheories::getitemname_no(int number)
{
    int row = getitemofst(number);
    return row ? getitemname(row - 1) : "";
}

// The inverse of getlabel_no: number 45 gives row 1 and number 1 gives row 89. The result counts
// from 1 so that 0 is free to mean not found; subtract one before using it as a position.
int ZTheories::getitemofst(int number)
{
    need_names();
    for (int pos = 0; pos < kRows; ++pos)
        if (itemname[pos].no == number)
            return pos + 1;
    return 0;
}

// Takes a position, while getcategory_no takes a row. Both read the same column, so position 0
// here and row 1 there give the same group.
int ZTheories::getcategory(int pos)
{
    need_names();
    return pos >= 0 && pos < kRows ? param_table[pos + 1][kSearchGroup] : -1;
}

// The kinds are keys for getkindvalues, not parameter values. Row 7 gives kinds 1 and 2, a
// distance and a race count. A row out of range gives 0 and 0, the same answer as for an item
// without parameters.
void ZTheories::getparams(int row, int &kind1, int &kind2)
{
    kind1 = is_row(row) ? param_table[row][kKind1] : 0;
    kind2 = is_row(row) ? param_table[row][kKind2] : 0;
}

// The defaults are the parameter values themselves, not indices into the value arrays: row 8 gives
// 200 and 0. Each must remain among the values of its kind, since a theory using a default outside
// them would fail check.
void ZTheories::getdefault(int row, int &default1, int &default2)
{
    default1 = is_row(row) ? param_table[row][kDefault1] : 0;
    default2 = is_row(row) ? param_table[row][kDefault2] : 0;
}

// Group 0 is a real search group, so a row out of range is reported as -1.
int ZTheories::getcategory_no(int row) { return is_row(row) ? param_table[row][kSearchGroup] : -1; }

// Item numbers start at 1, so 0 can stand for a row out of range.
int ZTheories::getlabel_no(int row) { return is_row(row) ? param_table[row][kItemNo] : 0; }

// The display group can differ from the search group of the same row. Row 89 is in search group 0
// but display group 4, so the two are not interchangeable.
int ZTheories::getcategory2_no(int row) { return is_row(row) ? param_table[row][kDisplayGroup] : -1; }

// Takes an item number, unlike the row getters above. The pointer refers to constant static text,
// so the caller must not free it and it stays valid.
const char *ZTheories::getdesc(int number) { return number >= 1 && number <= kRows ? desc[number] : ""; }

// The span views a static array, so it outlives the call. An unknown kind gives an empty span,
// with which check refuses every value and the candidate loops produce nothing.
std::span<const int> ZTheories::getkindvalues(int kind)
{
    switch (kind) {
    case 0: return kNone;
    case 1: return kDistances;
    case 2: return kRaceCounts;
    case 3: return kMonths;
    default: return {};
    }
}

// Validates a theory and also tidies it: parameters the item does not use are set to 0 in the
// caller's record. When a later item fails, the items before it may already have been changed, so
// a refused record is not necessarily untouched.
bool ZTheories::check(_tagTHEORYREC *record)
{
    // The count is tested before the loop because it limits the walk through the record's items. A
    // theory without items is refused as well.
    if (!record || record->count < 1 || record->count > ZTheory::kMaxItems)
        return false;
    for (int i = 0; i < record->count; ++i) {
        _tagTHITEM &item = record->items[i];
        // The weight must be 1 to 100. Items straight from ZThItem::candidates have weight 0 and
        // need a real one before they pass here. The range test on the number also ensures that
        // the row lookup below succeeds.
        if (item.no < 1 || item.no > kRows || item.value < 1 || item.value > 100)
            return false;
        int kinds[2];
        getparams(getitemofst(item.no), kinds[0], kinds[1]);
        // Pointers let one loop handle both parameters and write the correction back into the
        // record.
        std::int32_t *params[2] = {&item.param1, &item.param2};
        for (int k = 0; k < 2; ++k) {
            // A leftover value in an unused parameter is cleared instead of refused, so it cannot
            // fail a theory on which it has no bearing.
            if (kinds[k] == 0) {
                *params[k] = 0;
                continue;
            }
            std::span<const int> allowed = getkindvalues(kinds[k]);
            // Only an exact match passes. For item 11, parameters 200 and 3 are accepted, while
            // 300 in the first or 11 in the second is refused.
            if (std::find(allowed.begin(), allowed.end(), *params[k]) == allowed.end())
                return false;
        }
    }
    return true;
}

// ---- The stored theories -------------------------------------------------------------

int ZTheories::search()
{
    // Clearing comes before the read, so a failed search leaves an empty list instead of the old
    // one. Pointers handed out earlier by gettheory or gettheorybycode are no longer valid from
    // here on.
    theories_.clear();
    // One read of the store: a read per theory made a list of 1,000 take seconds.
    qv::Block list(get_theory_records());
    // The records are reinterpreted in place below, so their size must equal the structure
    // compiled in here. Another size ends the search with -1.
    if (!list || list.record_size() != static_cast<int>(sizeof(_tagTHEORYREC)))
        return -1;
    for (int i = 0; i < list.count(); ++i)
        theories_.emplace_back(reinterpret_cast<const _tagTHEORYREC *>(list.record(i)));
    return gettheorycount();
}

// The pointer refers to an element of the list and lasts until the next search. Storing, deleting
// and importing run one when they succeed, so fetch the pointer again after them.
ZTheory *ZTheories::gettheory(int i)
{
    return i >= 0 && i < gettheorycount() ? &theories_[static_cast<std::size_t>(i)] : nullptr;
}

// Searches the list in memory, not the store, so a search must have filled it first. A code not
// listed gives null.
ZTheory *ZTheories::gettheorybycode(int code)
{
    auto it =
        std::find_if(theories_.begin(), theories_.end(), [code](const ZTheory &t) { return t.getcode() == code; });
    return it == theories_.end() ? nullptr : &*it;
}

int ZTheories::store(ZTheory *theory)
{
    if (!theory)
        return -1;
    // Working on a copy leaves the caller's theory as it was, including its code. The result is
    // the code the copy holds after set_theory, so a caller that needs it must use the return
    // value.
    _tagTHEORYREC copy = theory->getrecord();
    if (set_theory(&copy, 0) != 0)
        return -1;
    // Rebuilds the list so that it shows the stored state. If theory pointed into this list, that
    // pointer is invalid after this call.
    search();
    return copy.code;
}

int ZTheories::deletetheory(int code)
{
    // The code must be in the list in memory; otherwise the call fails without asking the store to
    // delete anything.
    if (!gettheorybycode(code) || del_theory(code) != 0)
        return -1;
    search();
    return 0;
}

int ZTheories::deletetheory(int *codes, int count)
{
    // A negative count is treated as nothing to do and reports success. Unlike the single
    // deletion, this form passes the codes on without looking them up in the list.
    if (count < 0)
        return 0;
    if (del_theorys(codes, count) != 0)
        return -1;
    search();
    return 0;
}

// Exports the record held in the list, not a fresh read of the store. The list must therefore have
// been filled by a search, and an unknown code fails before the file is written.
int ZTheories::savetheory(const char *path, int code)
{
    ZTheory *theory = gettheorybycode(code);
    if (!theory || write_theory(path, &theory->getrecord()) != 0)
        return -1;
    return 0;
}

int ZTheories::loadtheory(const char *path)
{
    qv::Block read(read_theory(path));
    // The file must hold exactly one record of the size compiled in here; the copy below reads
    // that many bytes from it.
    if (read.count() != 1 || read.record_size() != static_cast<int>(sizeof(_tagTHEORYREC)))
        return -1;
    _tagTHEORYREC copy;
    std::memcpy(&copy, read.record(0), sizeof copy);
    // The record now lives in the local copy, so the block can be released before the checks and
    // their early returns.
    read.reset();
    // This call also clears unused parameters in the copy, so the tidied form is what gets stored.
    if (!check(&copy))
        return -1;
    // The code in the file is dropped, because a theory in this store may already carry the same
    // number. The code returned at the end is what the copy holds after set_theory.
    copy.code = -1;
    if (set_theory(&copy, 0) != 0)
        return -1;
    search();
    return copy.code;
}

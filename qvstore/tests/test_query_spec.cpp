// The query-specification language: exact SQL texts, limits and refusals.
#include "qvstore/query_spec.h"
#include "qvstore/tests/test_db.h"

#include <cstring>
#include <string>

namespace {

// Checks the statements QVB_makesql builds from a kind number and a specification string, the
// fixed SELECT and COUNT texts behind them, and the counts QVB_reccnt returns from a real table.
// Expected texts mostly start from select_of, which gives a kind's base text, and the helper
// makesql returns the whole built statement, so a case spells out only what follows the base. The
// plain tests compare strings and open no database; the Reccnt fixture opens one. select_of builds
// a string from the returned pointer, so it may only be given a kind that exists, since other
// numbers yield null.
std::string select_of(int kind) { return qv::store::select_text_of_kind(kind); }

// Runs QVB_makesql twice: with a null buffer to learn the size, then with a buffer of exactly that
// size. Each accepted specification therefore also checks that both calls agree on the size and
// that the tightest buffer is enough. A negative size becomes a marker text that no SELECT can
// equal.
std::string makesql(int kind, const std::string &spec)
{
    int n = QVB_makesql(kind, spec.c_str(), nullptr, 0);
    if (n < 0)
        return "<refused>";
    std::string buf(n, '\0');
    EXPECT_EQ(QVB_makesql(kind, spec.c_str(), buf.data(), n), n);
    // The size counts the terminating zero, and a std::string would compare it as one more
    // character.
    buf.pop_back();
    return buf;
}

TEST(QuerySpec, ExactTexts)
{
    struct Case {
        const char *name;
        int kind;
        const char *spec;
        const char *tail; // what follows the kind's SELECT text; null: refused
    } cases[] = {
        {"one condition", 7, "racecd=X", " WHERE RACECD='X' "},
        {"empty", 7, "", ""},
        {"no equals sign", 7, "racecd", ""},
        {"date range", 4, "negahi+>>I=20020101&negahi+<<I=20021231",
         " WHERE NEGAHI >=  20020101  AND NEGAHI <=  20021231 "},
        {"starts with", 0, "kbamei+F=AB", " WHERE KBAMEI Like 'AB%'"},
        {"ends with", 0, "kbamei+R=AB", " WHERE KBAMEI Like '%AB' "},
        {"contains", 0, "kbamei+C=AB", " WHERE KBAMEI Like '%AB%'"},
        {"own wildcards", 0, "kbamei+W=A_B%", " WHERE KBAMEI Like 'A_B%' "},
        {"greater, less", 4, "kyori+>I=1200&kyori+<I=2000", " WHERE KYORI >  1200  AND KYORI <  2000 "},
        {"not", 4, "racecd+F=0520021208&racecd+!=000000000000",
         " WHERE RACECD Like '0520021208%' AND  NOT (RACECD='000000000000'  )"},
        {"meeting and day", 4, "racecd+F=05&kai+>>AK=0302", " WHERE RACECD Like '05%' AND KAI & KAISAI  >= '0302' "},
        {"descending key", 4, "negahi+bod=a", " ORDER BY NEGAHI     DESC "},
        {"date inside a code", 4, "racecd+MR=20021208", " WHERE  mid(RACECD,3,8) ='20021208' "},
        {"mid 2,6 and 4,7", 4, "racecd+M6=X&racecd+M7=Y", " WHERE  mid(RACECD,2,6) ='X'  AND  mid(RACECD,4,7) ='Y' "},
        {"M and A with another letter", 4, "racecd+MXAY=X", " WHERE RACECD='X' "},
        {"alternatives", 4, "racecd+(=A&racecd+O=B&racecd+O)=C", " WHERE (RACECD='A'  OR RACECD='B'  OR RACECD='C' )"},
        {"O after ( loses the parenthesis", 4, "racecd+(O=A", " OR RACECD='A' "},
        {"race card by code, sorted", 5, "racecd=052002120811&ne+bo=a&ga+bb=a&hi+bb=a&race+bb=a",
         " WHERE RACECD='052002120811'  ORDER BY NE     , GA     , HI     , RACE    "},
        {"group key", 4, "basyocd+bg=a", " GROUP BY BASYOCD    "},
        {"bare key", 4, "racecd=X&race+bx=a", " WHERE RACECD='X'  AND RACE    "},
        {"pedigree root qualified", 6, "umacd=0123456", " WHERE QVPHORSE.UMACD='0123456' "},
        {"jockey code qualified", 2, "bkisycd=01234", " WHERE QVJOCKEY.BKISYCD='01234' "},
        {"dam sire join qualified", 237, "umacd=0000001&syubocd+bo=a",
         " WHERE QVSEI2.UMACD='0000001'  ORDER BY QVSEI2.SYUBOCD    "},
        {"runner source flag", 8, "dataflg=1", " WHERE DATAFLG='1' "},
        {"names upper-cased, values keep case", 0, "KbaMei=aBc", " WHERE KBAMEI='aBc' "},
        {"trailing &", 0, "banusi+bo=a&", " ORDER BY BANUSI    "},
        {"leading & before sort items", 5, "&ne+bo=a&race+bb=a", " ORDER BY NE     , RACE    "},
        {"+ inside a value", 0, "kbamei=A+B", " WHERE KBAMEI='A+B' "},
        {"code kind", 16, "basyocd=05", " WHERE BASYOCD='05' "},
        {"quote doubled", 0, "kbamei=O'Neil", " WHERE KBAMEI='O''Neil' "},
        {"quote doubled in a like", 0, "kbamei+F=it's", " WHERE KBAMEI Like 'it''s%'"},
        {"signed number", 4, "kyori+I=-5", " WHERE KYORI= -5 "},
        // Refused: each of these used to select more rows than asked, or
        // could change what the statement does.
        {"name not allowed", 7, "umacd=X", nullptr},
        {"name not allowed among others", 4, "racecd=X&umacd=Y", nullptr},
        {"kind without names", 238, "a=b", nullptr},
        {"sire name on the sire kind", 1, "kbamei=X", nullptr},
        {"no such column DELFLG", 8, "delflg=1", nullptr},
        {"not a number", 4, "negahi+>>I=1 OR 1=1", nullptr},
        {"empty number", 4, "negahi+I=", nullptr},
        {"quotes left unbalanced", 4, "negahi+IF=5", nullptr},
        {"item without = before another", 4, "abc&racecd=X", nullptr},
        {"no such kind", 9, "", nullptr},
    };
    for (const Case &c : cases) {
        // The base text is fetched only when a tail is expected; kind 9 has none, and asking for
        // it would build a string from null.
        std::string want = c.tail ? select_of(c.kind) + c.tail : "<refused>";
        EXPECT_EQ(makesql(c.kind, c.spec), want) << c.name;
    }
}

// ExactTexts takes its base from the same function it tests, so a wrong column list would pass
// there unseen. The literals here pin the lists themselves.
TEST(QuerySpec, SelectTextsAsWritten)
{
    EXPECT_EQ(select_of(7), "SELECT RACECD,YMFLG,MTIME,TOSU,TAN,WAKU,UMA01,UMA02,UMA03,UMA04,UMA05,UMA06,UMA07,"
                            "UMA08,UMA09,UMA10,UMA11,UMA12,UMA13,UMA14,UMA15,UMA16,UMA17 FROM QVYODDS ");
    EXPECT_EQ(select_of(10), "SELECT RACECD,YMFLG,MTIME,TOSU,TAN,WAKU,UMA01,UMA02,UMA03,UMA04,UMA05,UMA06,UMA07,"
                             "UMA08,UMA09,UMA10,UMA11,UMA12,UMA13,UMA14,UMA15,UMA16,UMA17 FROM QVKODDS ");
    EXPECT_EQ(select_of(244), "SELECT RDATE,KCNT,RACEKCODE1,SEIRCNT1,DENRCNT1,RACEKCODE2,SEIRCNT2,DENRCNT2,"
                              "RACEKCODE3,SEIRCNT3,DENRCNT3 FROM QVCALENDER ");
    EXPECT_EQ(select_of(16), "SELECT BASYOCD,NAIYO FROM QVBASYO ");
    EXPECT_EQ(select_of(234), "SELECT YUNYUF,NAIYO FROM QVYUNYUF ");
    EXPECT_EQ(select_of(238), "SELECT MINYEARSEI,MAXYEARSEI,MINYEARDEN,MAXYEARDEN FROM QVYEAR ");
    EXPECT_EQ(select_of(241), "SELECT SEISAN FROM QVSEISANLIST ");
    EXPECT_EQ(select_of(243), "SELECT UMACD,BAMEI FROM QVSMLIST ");
    EXPECT_EQ(select_of(13), "SELECT RACECD,UMACD,KKCOM FROM QVKKCOM ");
    EXPECT_EQ(select_of(113), select_of(13));
    // Cutting from FROM to the end also proves that nothing but one space follows the table name;
    // the column list is not looked at here.
    EXPECT_EQ(select_of(14).substr(select_of(14).find(" FROM ")), " FROM QVTOK1 ");
    EXPECT_EQ(select_of(15).substr(select_of(15).find(" FROM ")), " FROM QVTOK2 ");
    EXPECT_NE(select_of(2).find("SK18, SK20"), std::string::npos);
    EXPECT_EQ(select_of(3).substr(0, 24), "SELECT BKYUSCD, BKYUSYA,");
}

// A kind number must be one of query_kinds, and a kind may have a SELECT text without a COUNT
// text, so callers have to test both pointers for null.
TEST(QuerySpec, KindsAndTheirCountTexts)
{
    // Numbers below, between and above the kinds: 9 and 11 stand on either side of kind 10, 112
    // just before 113, and 245 just after 244.
    for (int no_kind : {-1, 9, 11, 23, 112, 199, 245})
        EXPECT_EQ(qv::store::select_text_of_kind(no_kind), nullptr) << no_kind;
    for (int no_count : {14, 15, 238})
        EXPECT_EQ(qv::store::count_text_of_kind(no_count), nullptr) << no_count;
    // Adding or removing a kind means changing this number.
    EXPECT_EQ(qv::store::query_kinds().size(), 68u);
    for (int kind : qv::store::query_kinds()) {
        std::string sel = select_of(kind);
        EXPECT_EQ(sel.substr(0, 7), "SELECT ") << kind;
        EXPECT_EQ(sel.back(), ' ') << kind;
        if (const char *count = qv::store::count_text_of_kind(kind)) {
            // The 6 skips " FROM " itself. What follows must be the same in both texts, joins
            // included, or a count would not match the rows the SELECT reads.
            EXPECT_EQ(std::string(count), "SELECT COUNT(*) FROM " + sel.substr(sel.find(" FROM ") + 6)) << kind;
        }
    }
    std::string c6 = qv::store::count_text_of_kind(6);
    // The 36 characters are 21 up to the space after FROM, 14 opening parentheses and the first
    // letter of the table name.
    EXPECT_EQ(c6.substr(0, 36), "SELECT COUNT(*) FROM ((((((((((((((Q");
    EXPECT_NE(c6.find("INNER JOIN QVPED AS QVPED_14 ON QVPED_6.MCODE = QVPED_14.UMACD) INNER JOIN QVHORSE ON "
                      "QVPHORSE.UMACD = QVHORSE.UMACD "),
              std::string::npos);
    // The name is rewritten in place and grows from 5 to 12 characters when it is qualified, so
    // the array needs the full room and not just the size of the literal.
    char name[qv::store::kQueryNameRoom] = "UMACD";
    EXPECT_EQ(qv::store::check_query_name(name, 237), 0);
    EXPECT_STREQ(name, "QVSEI2.UMACD");
    // A fresh array, because the first one now holds the qualified name.
    char other[qv::store::kQueryNameRoom] = "UMACD";
    EXPECT_NE(qv::store::check_query_name(other, 14), 0);
}

// Each limit is tried on both sides: 999 characters of value pass and 1000 do not, nine operator
// letters pass and ten do not. The 600 quotes would fit as written but become 1200 once doubled.
TEST(QuerySpec, Limits)
{
    std::string v999(999, '1'), v1000(1000, '1');
    EXPECT_EQ(makesql(4, "racecd=" + v999), select_of(4) + " WHERE RACECD='" + v999 + "' ");
    EXPECT_EQ(makesql(4, "racecd=" + v1000), "<refused>");
    EXPECT_EQ(makesql(4, std::string(100, 'a') + "=1"), "<refused>");
    // Nine repeated letters act like a single F: one % is added, not nine.
    EXPECT_EQ(makesql(4, "racecd+FFFFFFFFF=1"), select_of(4) + " WHERE RACECD Like '1%'");
    EXPECT_EQ(makesql(4, "racecd+FFFFFFFFFF=1"), "<refused>");
    // Doubling the quotes may take a value over its room.
    EXPECT_EQ(makesql(4, "racecd=" + std::string(600, '\'')), "<refused>");
    // A statement of 10000 bytes or more is refused, not cut.
    std::string many;
    // Every value stays under its own limit, but twelve of 900 digits make 10800, so it is the
    // whole statement that is too long.
    for (int i = 0; i < 12; ++i)
        many += "racecd+O=" + std::string(900, '7') + "&";
    EXPECT_EQ(makesql(4, many), "<refused>");
}

TEST(QuerySpec, CallerBuffers)
{
    std::string full = makesql(7, "racecd=X");
    // makesql has dropped the terminating zero, which the returned size includes.
    int n = static_cast<int>(full.size()) + 1;
    EXPECT_EQ(QVB_makesql(7, "racecd=X", nullptr, 0), n);
    char buf[10];
    // Filled beforehand, so that a zero at the front can only have been written by the call.
    std::memset(buf, 'x', sizeof buf);
    // Too small: refused, and no shorter statement is left to run.
    EXPECT_EQ(QVB_makesql(7, "racecd=X", buf, sizeof buf), -1);
    EXPECT_EQ(buf[0], '\0');
    std::string exact(n, 'x');
    EXPECT_EQ(QVB_makesql(7, "racecd=X", exact.data(), n), n);
    // A null specification acts as an empty one: the bare SELECT text and its zero.
    EXPECT_EQ(QVB_makesql(7, nullptr, nullptr, 0), static_cast<int>(select_of(7).size()) + 1);
    EXPECT_EQ(QVB_makesql(11, "", exact.data(), n), -1);
}

class Reccnt : public DbTest {};

TEST_F(Reccnt, CountsWhatTheSelectWouldRead)
{
    open_fresh();
    // The first two codes share the prefix 0520021208 and the third differs at the front, so the
    // prefix finds two rows, a full code one and no condition all three.
    exec("insert into QVDEN1 (RACECD, NE, GA, HI, RACE) values ('052002120801', 2002, 12, 8, '01'), "
         "('052002120802', 2002, 12, 8, '02'), ('062002120801', 2002, 12, 8, '01')");
    EXPECT_EQ(QVB_reccnt("racecd+F=0520021208", 5), 2);
    EXPECT_EQ(QVB_reccnt("racecd=052002120802", 5), 1);
    EXPECT_EQ(QVB_reccnt("", 5), 3);
    EXPECT_EQ(QVB_reccnt("racecd=O'Neil", 5), 0);
    // A refused specification counts as -1 and not 0, so a caller can tell it from a search that
    // found nothing. Kind 238 gives the same result because it has no COUNT text.
    EXPECT_EQ(QVB_reccnt("umacd=1", 5), -1);
    EXPECT_EQ(QVB_reccnt("", 238), -1);
    EXPECT_EQ(QVB_reccnt("", 9), -1);
    // The texts the lookups run: count, then select in the same order.
    char sql[5000];
    ASSERT_GT(QVB_makesql(5, "racecd+F=0520021208&ne+bo=a&ga+bb=a&hi+bb=a&race+bb=a", sql, sizeof sql), 0);
    QVHSTMT h = QVB_sqldirect(sql);
    ASSERT_NE(h, nullptr);
    char code[16] = "";
    // NE, GA and HI are equal in both rows, so RACE decides and '01' comes first. The return value
    // is not looked at; code starts empty, so a failed read shows in the comparison below.
    QVB_sqlgetdata2(h, QVB_rowcount(h), 1, code, sizeof code);
    EXPECT_STREQ(code, "052002120801");
    QVB_freehstmt(h);
}

} // namespace

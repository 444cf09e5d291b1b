// The settings text as the lists and the notice read it: the section scan,
// the keys of a data kind, the check order of the exports and their buffer
// rules, and the reader of the site URLs.
#include "qvfetch/tests/fetch_fixture.h"

#include <cstring>

using namespace qv::test;

namespace {

std::vector<std::string> names(const ZAD_FILEREC *rows, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(rows[i].name);
    return out;
}

std::vector<std::string> ozz_names(int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i < to; ++i)
        out.push_back("OZ24010" + std::to_string(i) + ".lzh");
    return out;
}

class ListTest : public FetchTest {
protected:
    // Connects with a settings text holding these data sections.
    void connect_with(const std::string &kinds, int status = 200)
    {
        // The text must be in place before connect, which fetches it. The status decides the
        // user's class: in the price test 200 leads to the second price and 403 to the first.
        serve_settei(settei_text(host(), kinds));
        ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, status), 1);
    }
    // The names of a list (null buffer first, as the registration manager asks).
    std::vector<std::string> list(int kind, bool newest)
    {
        auto get = newest ? ZAD_GetFileName_New : ZAD_GetFileName_All;
        int n = get(kind, nullptr, 0);
        EXPECT_GE(n, 0);
        // At least one row, as a buffer with count 0 is refused with 2017 even when the list is
        // empty. It also keeps a first call that failed with -1 from becoming a huge vector size.
        std::vector<ZAD_FILEREC> rows(static_cast<std::size_t>(std::max(n, 1)));
        EXPECT_EQ(get(kind, rows.data(), std::max(n, 1)), n);
        return names(rows.data(), n);
    }
};

TEST_F(ListTest, NewestListCoversDaysTimesVenues)
{
    connect_with(ozz_section());
    // The newest list is the top of the section: the first six of the ten names in the full list.
    EXPECT_EQ(list(3, true), ozz_names(0, 6));
    EXPECT_EQ(list(3, false), ozz_names(0, 10));
}

TEST_F(ListTest, DaysAndPlaceRules)
{
    struct Case {
        const char *name;
        std::string head;
        int newest;
    };
    // The expected count is DAYS times the number of places, where no PLACE counts as one: 4 x 1 =
    // 4, and 1 x (2 + 1) = 3 for two PLACE lines. DAYS=12 asks for more than the ten files and
    // gets them all; reading one digit would give 1.
    const Case cases[] = {
        {"DAYS without PLACE", "DAYS=4\r\n", 4},
        {"DAYS 0 lists the section", "DAYS=0\r\nPLACE=a,b\r\n", 10},
        {"no DAYS lists the section", "PLACE=a,b\r\n", 10},
        {"two PLACE lines add up", "DAYS=1\r\nPLACE=a,b\r\nPLACE=c\r\n", 3},
        {"two digits of DAYS", "DAYS=12\r\n", 10},
        {"only two characters of DAYS", "DAYS=0099\r\n", 10},
        {"DAYS of one digit before the CR", "DAYS=3\r\nPLACE=x\r\n", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::string section = "[OZZ]\r\n" + c.head;
        for (int i = 0; i < 10; ++i)
            section += "FILE=x,OZ24010" + std::to_string(i) + ".lzh\r\n";
        connect_with(section);
        EXPECT_EQ(list(3, true), ozz_names(0, c.newest));
    }
}

TEST_F(ListTest, PricesFollowTheUsersClass)
{
    const std::string section = "[KISYU]\r\nFILE=a,KS0.lzh\r\nPRICE=100, 200\r\nFILE=a,KS1.lzh\r\n"
                                "PRICE=7,  30\r\nFILE=a,KS2.lzh\r\nPRICE=55\r\nFILE=a,KS3.lzh\r\n";
    struct Case {
        int status;
        std::vector<int> prices;
    };
    // A price holds for the FILE lines after it until the next PRICE line, so KS0.lzh, ahead of
    // them all, has 0. After "7,  30" KS2.lzh has 7 for status 403 and 30 for 200. "PRICE=55" has
    // no comma and serves both classes.
    for (const Case &c : {Case{403, {0, 100, 7, 55}}, Case{200, {0, 200, 30, 55}}}) {
        SCOPED_TRACE(c.status);
        restart();
        connect_with(section, c.status);
        ZAD_FILEREC rows[4];
        ASSERT_EQ(ZAD_GetFileName_All(1, rows, 4), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rows[i].price, c.prices[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(ListTest, FileNamesAndTheirLimits)
{
    // The name is the text after the last comma or slash; names that could
    // not be a plain local file name are not listed.
    connect_with("[KYUSYA]\r\n"
                 "FILE=20240101,/data/kyu/KY1.lzh\r\n"
                 "FILE=20240102,KY2.lzh\r\n"
                 "FILE=KY3.lzh\r\n"
                 "FILE=a,b/c,KY4.lzh   \r\n"
                 "FILE=a,ABCDEFGHIJK.lzh\r\n"
                 "FILE=a,ABCDEFGHIJKL.lzh\r\n"
                 "FILE=a,.hidden\r\n"
                 "FILE=a,..\r\n"
                 "FILE=a,dir\\KY5.lzh\r\n"
                 "FILE=a,競馬.lzh\r\n"
                 "FILE=a,\r\n"
                 "FILE=a,KY6.lzh\n"
                 "FILE=a,KY-7_b.LZH\r\n");
    // ABCDEFGHIJK.lzh has 15 characters, the longest name listed; one letter more drops it. A
    // leading dot, a backslash, a double-byte character or an empty name drops the line too, while
    // trailing blanks and a lone LF do no harm.
    EXPECT_EQ(list(2, false), (std::vector<std::string>{"KY1.lzh", "KY2.lzh", "KY3.lzh", "KY4.lzh", "ABCDEFGHIJK.lzh",
                                                        "KY6.lzh", "KY-7_b.LZH"}));
}

TEST_F(ListTest, RowCountStopsTheList)
{
    connect_with(ozz_section());
    ZAD_FILEREC rows[4];
    // The fill makes untouched bytes visible. OZ240100.lzh takes bytes 0 to 11 and its NUL byte
    // 12, so a 0 in byte 13 must come from clearing beyond the terminator.
    std::memset(rows, 'x', sizeof rows);
    EXPECT_EQ(ZAD_GetFileName_All(3, rows, 3), 3);
    EXPECT_EQ(names(rows, 3), ozz_names(0, 3));
    EXPECT_EQ(rows[3].name[0], 'x');
    EXPECT_EQ(rows[0].name[13], 0); // the name field is zeroed behind the name
    EXPECT_EQ(ZAD_GetFileName_New(3, rows, 2), 2);
}

TEST_F(ListTest, CheckOrderOfTheListExports)
{
    // Both calls break more than one rule, and the error tells which check came first. Kind 17
    // with count 0 gives 2004 here, but 2017 once connected.
    for (auto get : {ZAD_GetFileName_New, ZAD_GetFileName_All}) {
        ZAD_FILEREC rows[2];
        EXPECT_EQ(get(0, nullptr, 0), -1); // kind 0 before the connection
        EXPECT_EQ(ZAD_GetLastError(), 2024);
        EXPECT_EQ(get(17, rows, 0), -1); // the connection before the buffer
        EXPECT_EQ(ZAD_GetLastError(), 2004);
    }
    connect_with(ozz_section());
    for (auto get : {ZAD_GetFileName_New, ZAD_GetFileName_All}) {
        ZAD_FILEREC rows[2];
        EXPECT_EQ(get(17, rows, 0), 0); // the buffer before the kind
        EXPECT_EQ(ZAD_GetLastError(), 2017);
        EXPECT_EQ(get(17, rows, 2), -1);
        EXPECT_EQ(ZAD_GetLastError(), 2016);
        // The buffer check does not apply to a null buffer, so the kind is refused. This must stay
        // the last failing call, since the end of the loop looks for its 2016.
        EXPECT_EQ(get(-1, nullptr, 0), -1);
        EXPECT_EQ(ZAD_GetLastError(), 2016);
        // A kind without a section: an empty list, the error left alone.
        EXPECT_EQ(get(16, rows, 2), 0);
        EXPECT_EQ(ZAD_GetLastError(), 2016);
    }
}

TEST_F(ListTest, EveryKindReadsItsOwnSection)
{
    const char *headers[] = {"KISYU",
                             "KYUSYA",
                             "OZZ",
                             "KAKUTEI_OZZ",
                             "SYUTSUBA+KYOUSOUBA_TAN",
                             "SYUTSUBA+KYOUSOUBA_ALL",
                             "SYUTSUBA",
                             "SUNDBL_SYUTSUBA+KYOUSOUBA",
                             "SUNDBL_SYUTSUBA",
                             "SEISEKI+KYOUSOUBA",
                             "SEISEKI",
                             "SYUBOBA",
                             "KETTO",
                             "COMMENT_SYUTSUBA",
                             "COMMENT_SEISEKI",
                             "TOKUBETU"};
    std::string sections;
    for (int kind = 1; kind <= 16; ++kind)
        sections += std::string("[") + headers[kind - 1] + "]\r\nFILE=x,K" + std::to_string(kind) + ".lzh\r\n";
    connect_with(sections);
    // SYUTSUBA stands behind two longer names that begin with it; if the closing bracket were left
    // out of the compare, kind 7 would list K5.lzh.
    for (int kind = 1; kind <= 16; ++kind)
        EXPECT_EQ(list(kind, false), std::vector<std::string>{"K" + std::to_string(kind) + ".lzh"}) << kind;
}

TEST_F(ListTest, SectionScanRules)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> listed;
    };
    // 5 + 1020 + 9 = 1034 bytes before the CR. LONG.lzh is a valid name, so it would turn up if
    // the line were read. The site reader differs: it cuts such a line and reads on in the rest.
    const std::string long_line = "FILE=" + std::string(1020, 'x') + ",LONG.lzh\r\n";
    const Case cases[] = {
        {"headers compare case-sensitively", "[ozz]\r\nFILE=a,A.lzh\r\n", {}},
        {"a header is a prefix of its line", "[OZZ] newest\r\nFILE=a,A.lzh\r\n", {"A.lzh"}},
        {"a header must begin the line", " [OZZ]\r\nFILE=a,A.lzh\r\n", {}},
        {"the section ends at a bracket", "[OZZ]\r\nFILE=a,A.lzh\r\n[X\r\nFILE=a,B.lzh\r\n", {"A.lzh"}},
        {"other lines are skipped", "[OZZ]\r\n; note\r\nfile=a,a.lzh\r\nFILE=a,A.lzh\r\n", {"A.lzh"}},
        {"a line over 1023 bytes is skipped", "[OZZ]\r\n" + long_line + "FILE=a,A.lzh\r\n", {"A.lzh"}},
        {"a last line without LF is not read", "[OZZ]\r\nFILE=a,A.lzh\r\nFILE=a,B.lzh", {"A.lzh"}},
        {"the first of two sections", "[OZZ]\r\nFILE=a,A.lzh\r\n[OZZ]\r\nFILE=a,B.lzh\r\n", {"A.lzh"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The data section last, so that no following section ends it.
        serve_settei(settei_text(host(), "") + c.text);
        ASSERT_EQ(connect(), 1);
        EXPECT_EQ(list(3, false), c.listed);
    }
}

TEST_F(ListTest, Notice)
{
    // Must match the notice that settei_text writes. It has 14 + 2 + 11 + 2 = 29 bytes, the seven
    // Japanese characters taking two each.
    const std::string notice = "本日のお知らせ\r\nsecond line\r\n";
    EXPECT_EQ(ZAD_GetZOLInformation(nullptr, 0), -1);
    EXPECT_EQ(ZAD_GetLastError(), 2004);
    connect_with("");
    const int length = static_cast<int>(notice.size());
    EXPECT_EQ(ZAD_GetZOLInformation(nullptr, 0), length);

    struct Case {
        int size;
        int result;
        std::string text;
    };
    // A result equal to the size means the text was cut, even at 29, where the NUL takes the last
    // byte's place. Size 14 leaves 13 bytes for text; the seventh character would end at the 14th,
    // so 12 are copied.
    const Case cases[] = {
        {length + 1, length, notice},
        {length + 10, length, notice},
        {length, length, notice.substr(0, static_cast<std::size_t>(length - 1))},
        {15, 15, notice.substr(0, 14)},
        {14, 14, notice.substr(0, 12)}, // never half a character
        {1, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // One extra byte behind the stated size catches a write past it. The x fill also proves
        // that the last byte is zeroed when the notice is shorter than the buffer.
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 1, 'x');
        EXPECT_EQ(ZAD_GetZOLInformation(buffer.data(), c.size), c.result);
        EXPECT_EQ(std::string(buffer.data()), c.text);
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.size) - 1], 0);
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.size)], 'x');
    }
    char one[1];
    EXPECT_EQ(ZAD_GetZOLInformation(one, 0), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2017);
}

TEST_F(ListTest, SiteUrlReader)
{
    // CR, LF and CR LF lines; blanks around headers and keys; a key given
    // twice joins with TAB; the last line needs no line end.
    serve_settei(
        "[ SITE_AUTH ]  \rURLB = " + host() + "/auth/biglobe\nURLN=one\r\nURLN= two\r\n" +
        "[SITE_DATA_MEMBER]\r\n URLB=m1  \r\n[SITE_DATA_GUEST]\r\nURLN\r\n[INFO]\r\n[SITE_DATA_GUEST]\r\nURLB=g1");
    ASSERT_EQ(connect(), 1);
    // The log shows what the reader kept: blanks before a value go, those after it stay, and URLN
    // without = yields nothing. A section given twice is read both times and the last line counts
    // without a line end, both unlike the data sections.
    std::string log = log_text();
    for (std::string line :
         {"URL_BIGLOBE_MEMBER_AUTH     = " + host() + "/auth/biglobe\n",
          std::string("URL_BIGLOBE_MEMBER_DOWNLOAD = m1  \n"), std::string("URL_BIGLOBE_GUEST_DOWNLOAD  = g1\n"),
          std::string("URL_NIFTY_MEMBER_AUTH       = one\ttwo\n"), std::string("URL_NIFTY_MEMBER_DOWNLOAD   = \n"),
          std::string("URL_NIFTY_GUEST_DOWNLOAD    = \n")})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

} // namespace

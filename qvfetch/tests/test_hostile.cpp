// Truncated, damaged and hostile settings texts fed to the readers, and
// hostile server answers fed to the connect. Built with AddressSanitizer and
// UBSan: every text handed to a reader lies in a heap block exactly as long
// as it is, and every row buffer is exactly as long as its count.
#include "qvfetch/tests/fetch_fixture.h"

#include "qvfetch/settei.h"

#include <random>

using namespace qv::test;
using namespace qv::fetch;

namespace {

// The settings text with every data kind, notices and sites.
std::string full_text()
{
    // Each of the 16 kinds gets three files under DAYS=1 and two places, so the newest list and
    // the full one differ: 1 x 2 = 2 files against 3.
    std::string kinds;
    for (int k = 0; k < 16; ++k) {
        kinds += std::string(kind_header(k + 1)) +
                 "\r\nDAYS=1\r\nPRICE=10, 20\r\nPLACE=東京,中山\r\nPATHB=g/, m/\r\nPATHN=ng/, nm/\r\n";
        for (int i = 0; i < 3; ++i)
            kinds += "FILE=2024,d/K" + std::to_string(k) + "_" + std::to_string(i) + ".lzh\r\n";
    }
    return settei_text("127.0.0.2:1", kinds);
}

// Runs every reader over exactly these bytes and checks what they return.
void read_everything(const std::string &text)
{
    // A std::string keeps a NUL behind its last byte, where a reader running one byte too far
    // would go unnoticed. The vector has no such byte, so AddressSanitizer reports the access.
    std::vector<char> exact(text.begin(), text.end());
    exact.shrink_to_fit();
    std::string_view view(exact.data(), exact.size());

    SiteUrls sites = read_site_urls(view);
    (void)sites;
    int length = notice_length(view);
    ASSERT_GE(length, 0);
    // Size 1 has room for the closing NUL alone, length is one byte short of the whole notice, and
    // length + 1 just holds it. For an empty notice, size 0 is skipped.
    for (int size : {1, 2, 7, length, length + 1}) {
        if (size <= 0)
            continue;
        std::vector<char> buffer(static_cast<std::size_t>(size));
        int n = copy_notice(view, buffer.data(), size);
        ASSERT_TRUE(n == size || n == length) << n;
        ASSERT_EQ(buffer[static_cast<std::size_t>(size) - 1], 0);
    }
    for (int kind = 1; kind <= 16; ++kind) {
        for (bool member : {false, true}) {
            for (bool newest : {false, true}) {
                int all = list_archives(view, kind, member, newest, nullptr, 0);
                ASSERT_GE(all, 0);
                // Counts 1 and 2 can exceed the rows there are, so n is held against both the
                // count and the total.
                for (int count : {1, 2, all}) {
                    if (count <= 0)
                        continue;
                    std::vector<ZAD_FILEREC> rows(static_cast<std::size_t>(count));
                    int n = list_archives(view, kind, member, newest, rows.data(), count);
                    ASSERT_LE(n, count);
                    ASSERT_LE(n, all);
                    for (int i = 0; i < n; ++i) {
                        const ZAD_FILEREC &row = rows[static_cast<std::size_t>(i)];
                        ASSERT_EQ(row.name[15], 0);
                        ASSERT_TRUE(valid_file_name(row.name)) << row.name;
                        // List and lookup must agree: a name listed for a kind and class has to be
                        // found again under the same two. The NIFTY lookup below runs for the
                        // sanitizers alone; its result is not checked.
                        ArchiveLookup found = find_archive(view, kind, ZAD_ISP_BIGLOBE, member, row.name);
                        ASSERT_TRUE(found.file_found) << row.name;
                        find_archive(view, kind, ZAD_ISP_NIFTY, member, row.name);
                    }
                }
            }
        }
    }
}

TEST(HostileSettings, EveryTruncation)
{
    const std::string text = full_text();
    for (std::size_t n = 0; n <= text.size(); ++n) {
        SCOPED_TRACE(n);
        read_everything(text.substr(0, n));
        // ASSERT_ macros return from read_everything but not from its caller; without this check
        // the loop would carry on after a failure.
        if (HasFatalFailure())
            return;
    }
}

TEST(HostileSettings, MutatedTexts)
{
    // The standard fixes the output of mt19937, so a fixed seed gives the same texts on each run
    // and a failure can be repeated.
    std::mt19937 random(20240614);
    const std::string base = full_text();
    // The array has no closing NUL, so sizeof is the number of bytes to draw from; the listed '\0'
    // is one of them. 0x81 and 0xFC are CP932 lead bytes and can swallow the byte after them.
    const char specials[] = {'\r', '\n', '[', ']', ',', '/', '=', '\0', '\x81', '\xFC', ' ', '\t', '.'};
    for (int round = 0; round < 1000; ++round) {
        std::string text = base;
        int changes = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < changes; ++c) {
            // The position may be the end of the text. insert and erase accept that, while
            // overwriting needs the size check in case 0.
            std::size_t at = random() % (text.size() + 1);
            switch (random() % 5) {
            case 0:
                if (at < text.size())
                    text[at] = static_cast<char>(random());
                break;
            case 1: text.insert(at, 1, specials[random() % sizeof specials]); break;
            case 2: text.erase(at, random() % 40); break;
            // 1000 to 1099 bytes lie on both sides of the 1023-byte line limit.
            case 3: text.insert(at, std::string(1000 + random() % 100, 'A')); break;
            case 4: text.insert(at, "FILE=" + std::string(random() % 30, 'x') + "\r\n"); break;
            }
        }
        read_everything(text);
        if (HasFatalFailure())
            return;
    }
}

TEST(HostileSettings, OddValues)
{
    // Numbers out of range, keys without values, commas at the line end.
    const std::string text = "[OZZ]\r\nDAYS=\r\nPRICE=99999999999999999999, -99999999999999999999\r\n"
                             "PLACE=,,,,,,,,,,,,,,,,,,,,\r\nPATHB=,\r\nDAYS=-9\r\nPRICE=5,\r\nFILE=,\r\nFILE=/\r\n"
                             "FILE=a,A.lzh\r\nPRICE=,\r\nFILE=a,B.lzh\r\n";
    read_everything(text);
    ZAD_FILEREC rows[2];
    // DAYS=-9 puts no limit on the newest list, and "FILE=," and "FILE=/" leave no name to list.
    // A.lzh takes 5 from the last PRICE line before it; "PRICE=," then sets 0 for B.lzh.
    ASSERT_EQ(list_archives(text, 3, false, true, rows, 2), 2);
    EXPECT_EQ(rows[0].price, 5);
    EXPECT_EQ(rows[1].price, 0);
    ASSERT_EQ(list_archives(text, 3, true, false, rows, 2), 2);
    EXPECT_EQ(rows[0].price, 0); // "5," has no member price
}

TEST(HostileSettings, SiteLinesLongerThan1023BytesAreCut)
{
    // The first 1023 bytes make a line, the next byte is dropped, the rest
    // is read as a line of its own.
    const std::string text = "[SITE_AUTH]\r\nURLB=" + std::string(1018, 'x') + "YURLN=z\r\n";
    SiteUrls sites = read_site_urls(text);
    // "URLB=" and the letters make 5 + 1018 = 1023 bytes; the Y is the dropped byte, so URLN
    // begins the next line.
    EXPECT_EQ(sites.biglobe.auth, std::string(1018, 'x'));
    EXPECT_EQ(sites.nifty.auth, "z");
}

// ---- Hostile answers over the wire --------------------------------------

TEST_F(FetchTest, HostileServerAnswers)
{
    struct Case {
        const char *name;
        std::string raw;
    };
    const Case cases[] = {
        {"no status line", "garbage\r\n\r\n"},
        {"a status line cut short", "HTTP/1.1 2"},
        {"headers without their end", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n"},
        {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc"},
        {"a broken chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"},
        {"a header line of 200 kB", "HTTP/1.1 200 OK\r\nX: " + std::string(200000, 'x') + "\r\n\r\n"},
        {"no answer at all", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        HttpResponse r;
        r.raw = c.raw;
        r.hang_up = c.raw.empty();
        server_->set("/settei/settei.txt", r);
        EXPECT_EQ(connect(), 0);
        EXPECT_GT(ZAD_GetLastError(), 20000);
        EXPECT_EQ(ZAD_GetZOLInformation(nullptr, 0), -1);
    }
}

TEST_F(FetchTest, SettingsTextEndsAtANulByte)
{
    std::string text = settei_text(host());
    // The length is given because a string built from the literal alone would stop at its first
    // byte, the NUL. The insert leaves both [KISYU] and [OZZ] behind the NUL, so kinds 1 and 3
    // come out empty.
    text.insert(text.find("[OZZ]"), std::string("\0[KISYU]\r\nFILE=a,X.lzh\r\n", 24));
    serve_settei(text);
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(ZAD_GetFileName_All(3, nullptr, 0), 0);
    EXPECT_EQ(ZAD_GetFileName_All(1, nullptr, 0), 0);
    EXPECT_GT(ZAD_GetZOLInformation(nullptr, 0), 0);
}

TEST_F(FetchTest, HostileMemberCheckPages)
{
    // The literal with the NUL is split in two because "\01004" would be read as the octal escape
    // \010 followed by "04".
    const std::string cases[] = {
        std::string(1016, ' ') + "<title>", // the open tag ends the first 1023 bytes
        std::string(1017, ' ') + "<title>1004</title>",
        "<title>" + std::string(2000, '\x81'),
        std::string("<title>\0"
                    "1004</title>",
                    19),
        "<title></title>",
        "<TiTlE>\x81</tItLe>",
        "",
    };
    for (const std::string &page : cases) {
        SCOPED_TRACE(page.size());
        restart();
        serve("/auth/nifty", 200, page);
        int connected = ZAD_ConnectNetwork(ZAD_MODE_LAN, ZAD_ISP_NIFTY, nullptr, "u", "p", nullptr);
        // Either outcome is accepted: the page may pass the check or be refused with 2019.
        EXPECT_TRUE(connected == 1 || ZAD_GetLastError() == 2019);
    }
}

} // namespace

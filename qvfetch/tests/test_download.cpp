// Archive downloads: the protocol choice, the URL of each provider and kind,
// the transfer in pieces with its progress, stops and failures that leave no
// partial archive, the local path, and the differential download.
#include "qvfetch/tests/fetch_fixture.h"

#include <unistd.h>

using namespace qv::test;

namespace {

// A body of n bytes that shows where a piece went missing.
std::string archive_bytes(std::size_t n)
{
    std::string s(n, '\0');
    // The second term shifts the pattern every 251 bytes. Bytes 0 and 256 would both be 0 from i *
    // 7 alone; with i / 251 the latter becomes 1, so a lost or repeated block does not go
    // unnoticed.
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

class DownloadTest : public FetchTest {
protected:
    void SetUp() override
    {
        FetchTest::SetUp();
        folder_ = (dir_ / "lzh").string();
        std::filesystem::create_directories(folder_);
        // 5000 bytes need at least five pieces of at most 1023: four make 4092 and 908 remain.
        body_ = archive_bytes(5000);
    }
    // Downloads kind 3's first archive into the folder.
    int get(const char *name = "OZ240101.lzh", int kind = 3)
    {
        return ZAD_GetZOLDataFile(kind, name, folder_.c_str(), Progress::callback);
    }
    std::filesystem::path saved(const char *name = "OZ240101.lzh") const
    {
        return std::filesystem::path(folder_) / name;
    }
    // An empty folder excludes both the archive and a ".part" file left beside it.
    bool nothing_saved() const { return std::filesystem::is_empty(folder_); }
    void serve_archive(const std::string &path) { serve(path, 200, body_); }

    std::string folder_;
    std::string body_;
};

TEST_F(DownloadTest, ProbeAnswer200DownloadsOverHttpWithoutCredentials)
{
    // With https forced the probe's 200 would not lead to plain http, so the setting is turned off
    // first.
    with_settings([](qv::fetch::Settings &s) { s.always_https = false; });
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    serve("/bm/", 200);
    serve_archive("/bm/mozz/lzh/OZ240101.lzh");
    ASSERT_EQ(get(), 1) << ZAD_GetLastError();
    EXPECT_EQ(read_file(saved()), body_);

    auto probes = server_->requests_for("/bm/");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].method, "HEAD");
    // The probe is a HEAD request to the site's root over plain http. Its answer decides the
    // protocol, and 200 means the archive can be had without signing in.
    EXPECT_FALSE(probes[0].tls);
    auto gets = server_->requests_for("/bm/mozz/lzh/OZ240101.lzh");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].method, "GET");
    EXPECT_FALSE(gets[0].tls);
    // The credentials must not travel over an unencrypted connection.
    EXPECT_FALSE(gets[0].has_auth);
    EXPECT_EQ(gets[0].header("accept"), "text/*");
    EXPECT_EQ(gets[0].header("user-agent"), "ZAD_dld.DLL");
    std::string log = log_text();
    EXPECT_TRUE(contains(log, "Access http://" + host() + "/bm/.\n"));
    EXPECT_TRUE(contains(log, "Protocol select HTTP.\n"));
    EXPECT_TRUE(contains(log, "Download file [http://" + host() + "/bm/mozz/lzh/OZ240101.lzh -> " + folder_ + "]\n"));
    EXPECT_TRUE(contains(log, "File size = 5000\n"));

    // Marked always-HTTPS, the same answer means https with the credentials.
    ZAD_SetProtocolIsAllwaysHTTPS();
    ASSERT_EQ(get(), 1);
    gets = server_->requests_for("/bm/mozz/lzh/OZ240101.lzh");
    // The server's list still holds the first download, so the one made over https is at index 1.
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_TRUE(gets[1].tls);
    EXPECT_EQ(gets[1].user, "user01");
    EXPECT_EQ(gets[1].password, "pass");
    EXPECT_TRUE(contains(log_text(), "Protocol select HTTPS.\n"));
    // A password in front of an "@" would mean that the credentials had been put into a logged
    // URL.
    EXPECT_FALSE(contains(log_text(), "pass@"));
}

TEST_F(DownloadTest, AlwaysHttpsIsTheDefault)
{
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 403), 1);
    // The site's root answers 200, which would select plain http if the setting were off. The
    // request over TLS is therefore due to the default alone.
    serve("/bg/", 200);
    serve_archive("/bg/ozz/lzh/OZ240101.lzh");
    ASSERT_EQ(get(), 1);
    auto gets = server_->requests_for("/bg/ozz/lzh/OZ240101.lzh");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_TRUE(gets[0].tls);
    EXPECT_TRUE(gets[0].has_auth);
}

// A 403 selects https with the credentials, so the download still succeeds. A 401 ends with 2020,
// and other answers, a redirect included, with 2019; none of these fetches the archive.
TEST_F(DownloadTest, ProbeAnswers)
{
    struct Case {
        int probe;
        int result;
        int error;
        bool fetched;
    };
    with_settings([](qv::fetch::Settings &s) { s.always_https = false; });
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    serve_archive("/bm/mozz/lzh/OZ240101.lzh");
    for (const Case &c :
         {Case{403, 1, 0, true}, Case{401, 0, 2020, false}, Case{500, 0, 2019, false}, Case{302, 0, 2019, false}}) {
        SCOPED_TRACE(c.probe);
        // The archive saved by the 403 row has to go, or the empty-folder check of the following
        // rows would fail because of it.
        std::filesystem::remove(saved());
        server_->reset();
        serve("/bm/", c.probe);
        serve_archive("/bm/mozz/lzh/OZ240101.lzh");
        EXPECT_EQ(get(), c.result);
        if (!c.result) {
            EXPECT_EQ(ZAD_GetLastError(), c.error);
            EXPECT_TRUE(nothing_saved());
        }
        auto gets = server_->requests_for("/bm/mozz/lzh/OZ240101.lzh");
        EXPECT_EQ(gets.size(), c.fetched ? 1u : 0u);
        // Only a row that fetched has a request to look at; in the others the list is empty.
        if (c.fetched) {
            EXPECT_TRUE(gets[0].tls);
        }
    }
    EXPECT_TRUE(contains(log_text(), "Protocol select N/A.\n"));
}

TEST_F(DownloadTest, SecondProviderPostsOverHttpsWithoutProbe)
{
    // File parts: the requested name for most kinds; the listed path for
    // kinds 4, 10, 11 and 15; the requested name again for 5 and 14.
    const std::string kinds = "[OZZ]\r\nPATHN=nozz/, nmozz/\r\nFILE=x,sub/OZ1.lzh\r\n"
                              "[KAKUTEI_OZZ]\r\nPATHN=nk/, nmk/\r\nFILE=x,sub/KK1.lzh\r\n"
                              "[SYUTSUBA+KYOUSOUBA_TAN]\r\nPATHN=nt/, nmt/\r\nFILE=x, sub/ST1.lzh\r\n"
                              "[SEISEKI]\r\nPATHN=ns/, nms/\r\nFILE=x,sub/SE1.lzh \t\r\n";
    serve_settei(settei_text(host(), kinds));
    // The member path is the second one in a PATHN line, so "nozz/, nmozz/" gives "nmozz/" under
    // the site's "/nm/".
    ASSERT_EQ(connect(ZAD_ISP_NIFTY, 200), 1);
    struct Case {
        int kind;
        const char *name;
        std::string path;
    };
    // Kinds 3 and 5 drop the "sub/" of the listed path and use the requested name. Kinds 4 and 11
    // keep it, and kind 11 also has to lose the blank, TAB and CR at the end of its line.
    const Case cases[] = {
        {3, "OZ1.lzh", "/nm/nmozz/OZ1.lzh"},
        {4, "KK1.lzh", "/nm/nmk/sub/KK1.lzh"},
        {5, "ST1.lzh", "/nm/nmt/ST1.lzh"},
        {11, "SE1.lzh", "/nm/nms/sub/SE1.lzh"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        serve_archive(c.path);
        ASSERT_EQ(get(c.name, c.kind), 1) << ZAD_GetLastError();
        auto posts = server_->requests_for(c.path);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].method, "POST");
        EXPECT_EQ(posts[0].body, "");
        // An empty POST still has to state its length of 0.
        EXPECT_EQ(posts[0].header("content-length"), "0");
        EXPECT_TRUE(posts[0].tls);
        EXPECT_EQ(posts[0].user, "user01");
        EXPECT_EQ(read_file(saved(c.name)), body_);
    }
    for (const HttpRequest &r : server_->requests())
        EXPECT_NE(r.method, "HEAD");
    EXPECT_TRUE(contains(log_text(), "IPS[@nifty] Alway HTTPS protocol.\n"));
}

TEST_F(DownloadTest, FirstProviderFileParts)
{
    // Kind 5 skips the first character after the comma; trailing blanks,
    // TABs and CRs go.
    const std::string kinds = "[SYUTSUBA+KYOUSOUBA_TAN]\r\nPATHB=t/, mt/\r\nFILE=x, sub/ST1.lzh\r\n"
                              "[KISYU]\r\nPATHB=k/,  mk/\r\nFILE=x,sub/KS1.lzh\t \r\n";
    serve_settei(settei_text(host(), kinds));
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    serve("/bm/", 200);
    // The first provider uses the listed path for kind 5 and so keeps "sub/", while the second
    // provider asks for the bare name.
    serve_archive("/bm/mt/sub/ST1.lzh");
    // Two blanks follow the comma in the path line and only one is skipped, so the path starts
    // with a blank. The page is served there, yet the request is never sent because such a URL
    // does not parse.
    serve_archive("/bm/ mk/sub/KS1.lzh");
    EXPECT_EQ(get("ST1.lzh", 5), 1) << ZAD_GetLastError();
    EXPECT_EQ(server_->requests_for("/bm/mt/sub/ST1.lzh").size(), 1u);
    // The member path runs from two characters after the comma, as it is.
    EXPECT_EQ(get("KS1.lzh", 1), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2019);
    EXPECT_TRUE(contains(log_text(), "faild.[ParseURL]\n")) << "a blank in the URL does not parse";
}

TEST_F(DownloadTest, BodyArrivesIn1023BytePiecesWithProgress)
{
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    serve("/bm/", 200);
    serve_archive("/bm/mozz/lzh/OZ240101.lzh");
    // The connect has already reported its own steps, which would otherwise be counted among the
    // pieces.
    Progress::current() = Progress{};
    ASSERT_EQ(get(), 1);
    const auto &calls = Progress::current().calls;
    ASSERT_GE(calls.size(), 5u);
    int before = 0;
    for (const auto &call : calls) {
        EXPECT_EQ(call.code, 3004);
        EXPECT_EQ(call.total, 5000);
        // The callback receives the running sum, not the size of a piece. The difference from the
        // previous call is the piece, which must lie between 1 and 1023 bytes.
        EXPECT_GT(call.done, before);
        EXPECT_LE(call.done - before, 1023);
        EXPECT_EQ(call.text, "OZ240101.lzhをダウンロードしています。");
        before = call.done;
    }
    EXPECT_EQ(before, 5000);

    // Without a Content-Length the total is 0.
    HttpResponse open_ended;
    open_ended.body = body_;
    open_ended.content_length = false;
    server_->set("/bm/mozz/lzh/OZ240101.lzh", open_ended);
    Progress::current() = Progress{};
    ASSERT_EQ(get(), 1);
    EXPECT_EQ(Progress::current().calls.back().total, 0);
    EXPECT_EQ(Progress::current().calls.back().done, 5000);
    EXPECT_EQ(read_file(saved()), body_);
}

TEST_F(DownloadTest, NoPartialArchiveIsLeft)
{
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    serve("/bm/", 200);
    struct Case {
        const char *name;
        HttpResponse response;
        std::size_t stop_at;
        int error;
        const char *log;
    };
    HttpResponse whole;
    whole.body = body_;
    HttpResponse cut;
    cut.body = body_.substr(0, 3000);
    // 3000 bytes arrive of 5000 announced, which curl reports as code 18.
    cut.announce = 5000;
    HttpResponse missing;
    missing.status = 404;
    HttpResponse moved;
    moved.status = 302;
    moved.headers = {{"Location", "/bm/other.lzh"}};
    const Case cases[] = {
        {"stopped after the first piece", whole, 1, 2021, nullptr},
        {"stopped after a later piece", whole, 3, 2021, nullptr},
        {"the connection breaks", cut, 0, 20018, "Exception error.[18]\n"},
        {"404", missing, 0, 2010, "404 not found.\n"},
        {"a redirect is not followed", moved, 0, 2019, "302 error.\n"},
    };
    // An older archive of the same name stays as it was.
    std::ofstream(saved()) << "older";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_->set("/bm/mozz/lzh/OZ240101.lzh", c.response);
        Progress::current() = Progress{};
        Progress::current().stop_at = c.stop_at;
        EXPECT_EQ(get(), 0);
        EXPECT_EQ(ZAD_GetLastError(), c.error);
        // The old content survives a failure even after pieces were received, so incoming data
        // must not be written straight into the final name.
        EXPECT_EQ(read_file(saved()), "older");
        EXPECT_FALSE(std::filesystem::exists(saved().string() + ".part"));
        if (c.log) {
            EXPECT_TRUE(contains(log_text(), c.log));
        }
        if (c.stop_at) {
            // No further piece is reported after the callback has refused.
            EXPECT_EQ(Progress::current().calls.size(), c.stop_at);
        }
    }
    EXPECT_TRUE(server_->requests_for("/bm/other.lzh").empty());
    std::filesystem::remove(saved());
    server_->set("/bm/mozz/lzh/OZ240101.lzh", whole);
    // The same stop without an older archive: here the folder must end up empty, with no truncated
    // file under the final name.
    Progress::current().stop_at = 1;
    EXPECT_EQ(get(), 0);
    EXPECT_TRUE(nothing_saved());
}

TEST_F(DownloadTest, LocalPath)
{
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    serve("/bm/", 200);
    serve_archive("/bm/mozz/lzh/OZ240101.lzh");
    // One slash between folder and name, with or without a trailing one;
    // "\" separators; a CP932 folder name.
    const std::string cp932_folder = (dir_ / "データ").string();
    const std::filesystem::path native_folder = dir_ / u8"\u30c7\u30fc\u30bf";
    std::filesystem::create_directories(native_folder);
    for (const std::string &folder : {folder_, folder_ + "/", folder_ + "\\", cp932_folder}) {
        SCOPED_TRACE(folder);
        // The first three spellings name the same folder. It is emptied each time so that an
        // archive from the previous round cannot pass for a new one.
        for (const auto &entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::remove(entry.path());
        ASSERT_EQ(ZAD_GetZOLDataFile(3, "OZ240101.lzh", folder.c_str(), nullptr), 1) << ZAD_GetLastError();
        std::filesystem::path expected = folder == cp932_folder ? native_folder / "OZ240101.lzh" : saved();
        EXPECT_EQ(read_file(expected), body_);
    }
    EXPECT_TRUE(contains(log_text(), "Saving file " + folder_ + "/OZ240101.lzh.\n"));
    EXPECT_FALSE(contains(log_text(), folder_ + "//"));

    // A null or empty folder: the current folder.
    std::filesystem::path here = std::filesystem::current_path();
    // The current folder belongs to the whole process and is put back after the loop for the tests
    // that follow.
    std::filesystem::current_path(folder_);
    for (const char *folder : {static_cast<const char *>(nullptr), ""}) {
        std::filesystem::remove(saved());
        EXPECT_EQ(ZAD_GetZOLDataFile(3, "OZ240101.lzh", folder, nullptr), 1);
        EXPECT_EQ(read_file(saved()), body_);
    }
    std::filesystem::current_path(here);

    // A missing folder is an error, 2011; it is not created.
    EXPECT_EQ(ZAD_GetZOLDataFile(3, "OZ240101.lzh", (dir_ / "absent").c_str(), nullptr), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2011);
    EXPECT_TRUE(contains(log_text(), "create faild.\n"));
}

TEST_F(DownloadTest, ArchiveNameChecks)
{
    EXPECT_EQ(get("OZ240101.lzh", 0), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2024);
    EXPECT_EQ(get(nullptr), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2024);
    EXPECT_EQ(get(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2004);
    // Kind 17 does not exist, but without a connection the answer is 2004. The wrong kind is
    // noticed only once connected and then gives 2016, while kind 0 and a null name are refused
    // before the connection is looked at.
    EXPECT_EQ(get("OZ240101.lzh", 17), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2004);
    std::string log = log_text();
    for (const char *line :
         {"Get data.\n", "Argument error.[TYPE]\n", "Argument error.[DataName]\n", "faild.[Not connection]\n"})
        EXPECT_TRUE(contains(log, line)) << line;

    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    struct Case {
        const char *name;
        int kind;
        int error;
    };
    // Names that are empty, contain a slash or start with a dot are refused as arguments with
    // 2024. Names that are well formed but not listed give 2010.
    const Case cases[] = {
        {"", 3, 2024},
        {"../OZ240101.lzh", 3, 2024},
        {"sub/OZ240101", 3, 2024},
        {".profile", 3, 2024},
        {"OZ240101.lzh", 17, 2016},
        {"OZ24010", 3, 2010}, // a prefix of a listed name is not that name
        {"OZ240101.lz", 3, 2010},
        {"OZ240101.lzh", 2, 2010}, // no such section
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get(c.name, c.kind), 0);
        EXPECT_EQ(ZAD_GetLastError(), c.error);
    }
    EXPECT_TRUE(contains(log_text(), "faild.[Wrong type]\n"));
    // These refusals come before the probe, so the site is not contacted at all.
    EXPECT_TRUE(server_->requests_for("/bm/").empty());
    EXPECT_TRUE(nothing_saved());
}

TEST_F(DownloadTest, MissingSiteInformation)
{
    // A section without a path line, and a provider's sites absent.
    serve_settei(settei_text(host(), "[KISYU]\r\nFILE=x,KS1.lzh\r\n"));
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    EXPECT_EQ(get("KS1.lzh", 1), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2019);
    ZAD_DisconnectNetwork(0);

    // The site URLs are read once per process, so the second half needs a reset before a text
    // without download sites can take effect. The settings and the URL are then set again.
    qv::fetch::reset_state();
    qv::fetch::Settings s = qv::fetch::current_settings();
    s.ca_bundle = (dir_ / "ca.pem").string();
    s.log_file = (dir_ / "zad_dld.log").string();
    qv::fetch::set_settings(s);
    ZAD_SetSetteiText(settings_url().c_str());
    // Only the first provider's member check is listed. The connect therefore succeeds, and the
    // missing site shows up only when an archive is requested.
    serve_settei("[SITE_AUTH]\r\nURLB=" + host() + "/auth/biglobe\r\n" + ozz_section());
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    EXPECT_EQ(get(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2019);
    EXPECT_TRUE(contains(log_text(), "faild parseURL.\n"));
}

TEST_F(DownloadTest, DifferentialDownload)
{
    // No connection needed, no log lines, its own agent.
    std::size_t log_size = log_text().size();
    serve_archive("/sabun/SABUN.lzh");
    const std::string url = "http://" + host() + "/sabun/SABUN.lzh";
    // Plain http is accepted here without the permission that the settings text needs.
    ASSERT_EQ(ZAD_GetZOLSabunFile(url.c_str(), "SABUN.lzh", folder_.c_str(), Progress::callback), 1);
    EXPECT_EQ(read_file(saved("SABUN.lzh")), body_);
    auto gets = server_->requests_for("/sabun/SABUN.lzh");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].method, "GET");
    EXPECT_EQ(gets[0].header("user-agent"), "qvfetch.DLL");
    EXPECT_EQ(gets[0].header("accept"), "text/*");
    EXPECT_EQ(Progress::current().calls.front().text, "差分データをダウンロードしています。");
    EXPECT_EQ(log_text().size(), log_size);

    // https works as well, verified against the CA bundle.
    const std::string https_url = "https://" + host() + "/sabun/SABUN.lzh";
    // A second file name keeps this result apart from the archive already saved by the first
    // download.
    EXPECT_EQ(ZAD_GetZOLSabunFile(https_url.c_str(), "SABUN2.lzh", folder_.c_str(), nullptr), 1);
    EXPECT_TRUE(server_->requests_for("/sabun/SABUN.lzh").back().tls);

    struct Case {
        const char *name;
        std::string url;
        const char *file;
        std::size_t stop_at;
        int error;
    };
    // A missing URL counts as one that does not parse, 2019, whereas a missing file name is an
    // argument error, 2024.
    const Case cases[] = {
        {"404", "http://" + host() + "/sabun/none.lzh", "X.lzh", 0, 2010},
        {"not http", "ftp://" + host() + "/sabun/SABUN.lzh", "X.lzh", 0, 2019},
        {"no URL", "", "X.lzh", 0, 2019},
        {"no file name", url, "", 0, 2024},
        {"stopped", url, "X.lzh", 1, 2021},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Progress::current() = Progress{};
        Progress::current().stop_at = c.stop_at;
        // An empty URL in the table stands for a null pointer.
        EXPECT_EQ(
            ZAD_GetZOLSabunFile(c.url.empty() ? nullptr : c.url.c_str(), c.file, folder_.c_str(), Progress::callback),
            0);
        EXPECT_EQ(ZAD_GetLastError(), c.error);
        // The rows share one target name and none of them succeeds, so neither the file nor its
        // ".part" may appear at any point.
        EXPECT_FALSE(std::filesystem::exists(saved("X.lzh")));
        EXPECT_FALSE(std::filesystem::exists(saved("X.lzh.part")));
    }
}

} // namespace

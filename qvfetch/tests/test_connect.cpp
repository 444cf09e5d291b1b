// Connecting: the settings fetch, the member check of both providers, the
// connect's steps and callbacks, dial-up over the scripted backend, the
// small query exports and the download log.
#include "qvfetch/tests/fetch_fixture.h"

#include <cstring>
#include <sys/stat.h>

using namespace qv::test;

namespace {

// The table separates two ways of judging. The first provider is classed by HTTP status alone: 200
// is a member, 403 a guest. The second is classed by a 200 page's title, where a code such as 1004
// means guest and a title without one means member. Other statuses become 10000 plus the status,
// so 500 gives 10500 and 302 gives 10302.
TEST_F(FetchTest, MemberCheckClassesTheUser)
{
    struct Case {
        const char *name;
        int provider;
        int status;
        const char *page;
        int connected;
        // Zero marks a row whose last error is left unchecked, as in the rows that connect.
        int error;
        const char *log;
    };
    const Case cases[] = {
        {"first provider 200 member", ZAD_ISP_BIGLOBE, 200, "", 1, 0, "User is member."},
        {"first provider 403 guest", ZAD_ISP_BIGLOBE, 403, "", 1, 0, "User is guest."},
        {"first provider 401 refused", ZAD_ISP_BIGLOBE, 401, "", 0, 2020, "Wrong User or Passwd."},
        {"first provider 500", ZAD_ISP_BIGLOBE, 500, "", 0, 10500, "Unknown error."},
        {"a redirect is not followed", ZAD_ISP_BIGLOBE, 302, "", 0, 10302, "Unknown error."},
        {"second provider plain title", ZAD_ISP_NIFTY, 200, "<html><title>Welcome</title>", 1, 0, "User is member."},
        {"second provider code 1005", ZAD_ISP_NIFTY, 200, "<title>Error (1005) guest</title>", 1, 0, "User is guest."},
        {"tags in capitals", ZAD_ISP_NIFTY, 200, "<HTML><TITLE>code1003</TITLE>", 1, 0, "User is guest."},
        {"codes 1008 and 1009", ZAD_ISP_NIFTY, 200, "<title>1009</title>", 1, 0, "User is guest."},
        {"a code outside the title", ZAD_ISP_NIFTY, 200, "<title>ok</title><p>1004</p>", 1, 0, "User is member."},
        {"no title at all", ZAD_ISP_NIFTY, 200, "<html>1004</html>", 0, 2019, "faild.[No title]"},
        {"a close tag before the open", ZAD_ISP_NIFTY, 200, "</title><title>1004", 0, 2019, "faild.[No title]"},
        {"second provider 403", ZAD_ISP_NIFTY, 403, "", 1, 0, "faild.[HTTP Error 403]"},
        {"second provider 401", ZAD_ISP_NIFTY, 401, "", 0, 2020, "Wrong User or Passwd."},
        {"unknown provider", 1003, 200, "", 0, 2025, "Unknown error."},
    };
    // The log is compared as well as the result, because member and guest both return 1 and differ
    // here only in the line written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The row for provider 1003 also gets a page at the first provider's path, though it is
        // expected to fail with 2025 whatever that page says.
        serve(c.provider == ZAD_ISP_NIFTY ? "/auth/nifty" : "/auth/biglobe", c.status, c.page);
        EXPECT_EQ(ZAD_ConnectNetwork(ZAD_MODE_LAN, c.provider, nullptr, "user01", "pass", nullptr), c.connected);
        if (c.error) {
            EXPECT_EQ(ZAD_GetLastError(), c.error);
        }
        EXPECT_TRUE(contains(log_text(), c.log)) << log_text();
        // With a null buffer this export returns the size of the information text, or -1 without a
        // connection, so it confirms separately that the state matches the return value.
        EXPECT_EQ(ZAD_GetZOLInformation(nullptr, 0) >= 0, c.connected == 1);
    }
}

TEST_F(FetchTest, GuestCodesAreLookedForOnlyInTheFirstBytesOfThePage)
{
    // The title beyond the first 1023 bytes is not seen; a long title is
    // searched in its first 127 bytes.
    serve("/auth/nifty", 200, std::string(1020, ' ') + "<title>1004</title>");
    // After 1020 blanks only "<ti" fits into the first 1023 bytes, so the page counts as one
    // without a title and the connect fails.
    EXPECT_EQ(ZAD_ConnectNetwork(ZAD_MODE_LAN, ZAD_ISP_NIFTY, nullptr, "u", "p", nullptr), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2019);

    // The title opens with 130 fillers, so the code starts at its byte 130, behind the 127 that
    // are searched. The title itself is found, which makes the user a member instead of an error.
    serve("/auth/nifty", 200, "<title>" + std::string(130, 'x') + "1004</title>");
    // A new connect is possible here because the failed one above left no connection; otherwise it
    // would be turned away with 2022.
    ASSERT_EQ(ZAD_ConnectNetwork(ZAD_MODE_LAN, ZAD_ISP_NIFTY, nullptr, "u", "p", nullptr), 1);
    EXPECT_TRUE(contains(log_text(), "User is member."));
}

TEST_F(FetchTest, CredentialsTravelAsTypedOverTlsAndNeverReachTheLog)
{
    // The escaping of "?", "&" and "%" was for URLs; the credentials now
    // travel as basic authentication, exactly as given.
    serve("/auth/biglobe", 200);
    ASSERT_EQ(ZAD_ConnectNetwork(ZAD_MODE_LAN, ZAD_ISP_BIGLOBE, nullptr, "id%?&", "a?b&c%d", nullptr), 1);
    auto checks = server_->requests_for("/auth/biglobe");
    // A single request that already carries the credentials means they are sent at once, not after
    // a first attempt is answered with 401.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(checks[0].tls);
    EXPECT_EQ(checks[0].method, "GET");
    EXPECT_EQ(checks[0].user, "id%?&");
    EXPECT_EQ(checks[0].password, "a?b&c%d");
    // The target is the bare path: neither the name nor the password may become part of the URL.
    EXPECT_EQ(checks[0].target, "/auth/biglobe");

    auto fetches = server_->requests_for("/settei/settei.txt");
    ASSERT_EQ(fetches.size(), 1u);
    // The settings text is fetched before the member check and must not carry the user's
    // credentials.
    EXPECT_FALSE(fetches[0].has_auth);
    EXPECT_EQ(fetches[0].header("accept"), "text/*");
    EXPECT_EQ(fetches[0].header("user-agent"), "ZAD_dld.DLL");

    std::string log = log_text();
    EXPECT_TRUE(contains(log, "UserID: id%?&\n"));
    EXPECT_TRUE(contains(log, "Passwd: (set)\n"));
    // The password is looked for both as typed and in escaped form, since "a%3Fb" is "a?b" with
    // its question mark percent-encoded. The log may say only that a password was set.
    EXPECT_FALSE(contains(log, "a?b&c%d"));
    EXPECT_FALSE(contains(log, "a%3Fb"));
    EXPECT_TRUE(contains(log, "Access url is https://" + host() + "/auth/biglobe\n"));
}

TEST_F(FetchTest, ConnectStepsReportTheirTexts)
{
    // Status 403 makes the user a guest, which decides the third step text expected below.
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 403), 1);
    std::vector<std::string> expected = {"BIGLOBEにアクセスします。", "メンバー／ゲストを判定しています。",
                                         "ゲストと判別されました。"};
    // Code 3001 marks the step messages and 3004 the transfer progress. Comparing the whole vector
    // also fixes the order: access, judging, result.
    EXPECT_EQ(Progress::current().texts(3001), expected);
    auto transfers = Progress::current().texts(3004);
    ASSERT_FALSE(transfers.empty());
    EXPECT_EQ(transfers[0], "更新情報を取得しています。");
    // The last three calls are the 3001 steps, so the fourth from the end is the final transfer
    // report. A step added after the settings fetch would shift this index.
    const auto &last = Progress::current().calls[Progress::current().calls.size() - 4];
    EXPECT_EQ(last.code, 3004);
    EXPECT_EQ(last.done, static_cast<int>(settei_text(host()).size()));
    // Done and total agree at the end of the transfer because the server announced the length. The
    // total comes from that announcement, not from the bytes counted.
    EXPECT_EQ(last.total, last.done);
    std::string log = log_text();
    for (const char *line : {"Connection start.\n", "GET settei.txt.\n", "Get settei file. to memory.\n",
                             "success.[size = ", "Access BIGLOBE.\n", "Member check.\n", "Connection succes.\n"})
        EXPECT_TRUE(contains(log, line)) << line;
}

TEST_F(FetchTest, CallbackStopsTheConnectAtEachStep)
{
    // Calls: 1 = the one transfer piece of the settings text, 2 = provider
    // access, 3 = member check, 4 = the class found.
    ASSERT_LT(settei_text(host()).size(), 1023u);
    // The numbering of the stops depends on the settings text arriving in one piece, hence the
    // size assertion above. A text of 1023 bytes or more could add transfer calls and move the
    // later steps.
    for (std::size_t stop : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(stop);
        restart();
        // The callback refuses at the call with this number, so the value has to be in place
        // before the connect starts.
        Progress::current().stop_at = stop;
        serve("/auth/nifty", 200, "<title>m</title>");
        EXPECT_EQ(ZAD_ConnectNetwork(ZAD_MODE_LAN, ZAD_ISP_NIFTY, nullptr, "u", "p", Progress::callback), 0);
        EXPECT_EQ(ZAD_GetLastError(), 2021);
        // As many calls as the stop number means that the callback is not called again once it has
        // refused.
        EXPECT_EQ(Progress::current().calls.size(), stop);
        EXPECT_TRUE(contains(log_text(), "operation stop.\n"));
        // A connect stopped even at the last step, after the class was found, must leave no
        // connection. The listing answers -1 with 2004, as it does before a first connect.
        EXPECT_EQ(ZAD_GetFileName_All(3, nullptr, 0), -1);
        EXPECT_EQ(ZAD_GetLastError(), 2004);
    }
}

TEST_F(FetchTest, ArgumentsAreCheckedBeforeAnyRequest)
{
    // Only one argument is wrong in a row, so the bracketed word in the log tells which check
    // refused it.
    struct Case {
        const char *name;
        int mode, provider;
        const char *entry, *user, *password;
        const char *log;
    };
    // The rows keep bare pointers into these two strings, so they must live as long as the table.
    // A temporary inside the initializer would leave the pointers dangling.
    const std::string long_user(257, 'u');
    const std::string long_password(129, 'p');
    const Case cases[] = {
        {"mode 0", 0, 1001, nullptr, "u", "p", "Argument error.[mode]"},
        {"provider 0", 102, 0, nullptr, "u", "p", "Argument error.[IPS]"},
        {"dial-up without entry", 101, 1001, "", "u", "p", "Argument error.[DN]"},
        {"null user", 102, 1001, nullptr, nullptr, "p", "Argument error.[USER]"},
        {"empty user", 102, 1001, nullptr, "", "p", "Argument error.[USER]"},
        {"user with a line break", 102, 1001, nullptr, "u\r\nX: y", "p", "Argument error.[USER]"},
        {"user of 257 bytes", 102, 1001, nullptr, long_user.c_str(), "p", "Argument error.[USER]"},
        {"null password", 102, 1001, nullptr, "u", nullptr, "Argument error.[PASSWD]"},
        {"empty password", 102, 1001, nullptr, "u", "", "Argument error.[PASSWD]"},
        {"password with a TAB", 102, 1001, nullptr, "u", "p\tq", "Argument error.[PASSWD]"},
        {"password of 129 bytes", 102, 1001, nullptr, "u", long_password.c_str(), "Argument error.[PASSWD]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZAD_ConnectNetwork(c.mode, c.provider, c.entry, c.user, c.password, nullptr), 0);
        EXPECT_EQ(ZAD_GetLastError(), 2024);
        EXPECT_TRUE(contains(log_text(), c.log));
    }
    // None of the rows may reach the network, not even for the settings text that a connect
    // fetches first.
    EXPECT_TRUE(server_->requests().empty());
    // Any other non-zero mode is the local network and ignores the entry.
    serve("/auth/biglobe", 200);
    // The empty entry name is the one that dial-up refused in the table above; here it has no
    // effect.
    EXPECT_EQ(ZAD_ConnectNetwork(7, ZAD_ISP_BIGLOBE, "", "u", "p", nullptr), 1);
}

TEST_F(FetchTest, ConnectWhileConnectedChangesNothing)
{
    // The first connection is a member's, which the price of 200 checked at the end still has to
    // show.
    ASSERT_EQ(connect(ZAD_ISP_BIGLOBE, 200), 1);
    // The count is taken before the second attempt, so that a settings fetch or member check
    // started by it would show as a difference.
    std::size_t requests = server_->requests().size();
    // Provider, user and password all differ from the first connect. The refusal has to come
    // before any of them replaces the stored ones.
    EXPECT_EQ(ZAD_ConnectNetwork(ZAD_MODE_LAN, ZAD_ISP_NIFTY, nullptr, "other", "pw", nullptr), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2022);
    EXPECT_TRUE(contains(log_text(), "Connect already.\n"));
    EXPECT_EQ(server_->requests().size(), requests);
    ZAD_FILEREC rows[10];
    EXPECT_EQ(ZAD_GetFileName_All(3, rows, 10), 10);
    EXPECT_EQ(rows[0].price, 200); // still the first connection's member
}

// Modes 0 and 1 are accepted and mode 2 is refused as an argument. The refusal leaves the
// connection open, which the information text read right after it confirms.
TEST_F(FetchTest, DisconnectEndsTheConnection)
{
    // Without a connection a valid mode gives 2004, while an invalid mode on an open connection
    // gives 2024 below.
    EXPECT_EQ(ZAD_DisconnectNetwork(0), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2004);
    EXPECT_TRUE(contains(log_text(), "Not conecct network.\n"));
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(ZAD_DisconnectNetwork(2), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2024);
    // The size is in bytes, line ends included and without a terminator, which is what the
    // string's size() counts.
    EXPECT_EQ(ZAD_GetZOLInformation(nullptr, 0),
              static_cast<int>(std::string("本日のお知らせ\r\nsecond line\r\n").size()));
    EXPECT_EQ(ZAD_DisconnectNetwork(1), 1);
    EXPECT_EQ(ZAD_GetZOLInformation(nullptr, 0), -1);
    EXPECT_EQ(ZAD_GetLastError(), 2004);
    // A second connect works again.
    EXPECT_EQ(connect(), 1);
}

// Only 404 has an error code of its own, 2010. The other statuses share 2019 and can be told apart
// by the number in the log line.
TEST_F(FetchTest, SettingsFetchFailures)
{
    struct Case {
        const char *name;
        int status;
        int error;
        const char *log;
    };
    const Case cases[] = {
        {"404", 404, 2010, "Error.[404]\n"},
        {"500", 500, 2019, "Error.[500]\n"},
        {"a redirect is not followed", 301, 2019, "Error.[301]\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse r;
        r.status = c.status;
        // The target is sent with all three statuses, but only the 301 row could lead there. The
        // empty request list for that path at the end shows that redirects stay unfollowed.
        r.headers = {{"Location", "https://" + host() + "/elsewhere"}};
        server_->set("/settei/settei.txt", r);
        EXPECT_EQ(connect(), 0);
        EXPECT_EQ(ZAD_GetLastError(), c.error);
        EXPECT_TRUE(contains(log_text(), c.log));
        EXPECT_TRUE(contains(log_text(), "faild.\n"));
    }
    EXPECT_TRUE(server_->requests_for("/elsewhere").empty());
    // The member check must not start when its settings could not be fetched.
    EXPECT_TRUE(server_->requests_for("/auth/biglobe").empty());
}

TEST_F(FetchTest, SettingsUrlMustBeHttpsUnlessHttpIsAllowed)
{
    const std::string http_url = "http://" + host() + "/settei/settei.txt";
    // Three kinds of URL are turned down: plain http without permission, a text without a scheme,
    // and a scheme other than http or https.
    for (const std::string &url : {http_url, std::string("settei.txt"), std::string("ftp://" + host() + "/s")}) {
        SCOPED_TRACE(url);
        ZAD_SetSetteiText(url.c_str());
        // Setting the URL does not report these problems; they surface in the connect, which
        // parses the URL before it sends anything.
        EXPECT_EQ(connect(), 0);
        EXPECT_EQ(ZAD_GetLastError(), 2019);
        EXPECT_TRUE(contains(log_text(), "Error parseURL.\n"));
    }
    EXPECT_TRUE(server_->requests().empty());

    // The permission covers the settings fetch only, as the last expectation of this test shows.
    with_settings([](qv::fetch::Settings &s) { s.allow_http_settings = true; });
    ZAD_SetSetteiText(http_url.c_str());
    ASSERT_EQ(connect(), 1);
    auto fetches = server_->requests_for("/settei/settei.txt");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_FALSE(fetches[0].tls);
    // The member check stays on https.
    EXPECT_TRUE(server_->requests_for("/auth/biglobe").at(0).tls);
}

TEST_F(FetchTest, SettingsUrlLongerThan1023BytesIsRefused)
{
    // The path alone is 1024 bytes, so the URL exceeds the limit whatever the host and port are.
    std::string url = "https://" + host() + "/" + std::string(1024, 'a');
    ZAD_SetSetteiText(url.c_str());
    // The export's refusal is read from the last error. A null pointer gets the same 2024, and
    // neither call may disturb the URL set earlier.
    EXPECT_EQ(ZAD_GetLastError(), 2024);
    ZAD_SetSetteiText(nullptr);
    EXPECT_EQ(ZAD_GetLastError(), 2024);
    EXPECT_EQ(connect(), 1); // the URL in force stayed
}

TEST_F(FetchTest, TransferFailuresBecome20000PlusTheCurlCode)
{
    // A server whose certificate another CA signed, a closed port, a server
    // that never answers, a body shorter than announced.
    TestCa stranger;
    // The stranger's certificate authority is not written to the bundle, so the chain cannot be
    // verified. That is curl code 60, reported as 20060.
    LoopbackServer other(stranger);
    ZAD_SetSetteiText(("https://" + other.host() + "/settei/settei.txt").c_str());
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20060);
    EXPECT_TRUE(contains(log_text(), "Exception error.[60]\n"));

    // A certificate of the trusted CA, but for another host.
    TestCa elsewhere("DNS:elsewhere.invalid");
    LoopbackServer misnamed(elsewhere);
    // This authority does go into the bundle, so the chain verifies and only the comparison of the
    // host name can fail. Curl reports that with the same code 60.
    elsewhere.write_ca((dir_ / "ca.pem").string());
    ZAD_SetSetteiText(("https://" + misnamed.host() + "/settei/settei.txt").c_str());
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20060);
    // The fixture's own authority goes back into the bundle. Left out, the later cases would stop
    // at 20060 before reaching the failure they are about.
    ca_->write_ca((dir_ / "ca.pem").string());

    std::string closed;
    {
        // The server exists only inside this block. Its address outlives it, and the port nobody
        // listens on any more gives curl code 7, could not connect.
        LoopbackServer gone(*ca_);
        closed = gone.host();
    }
    ZAD_SetSetteiText(("https://" + closed + "/settei/settei.txt").c_str());
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20007);

    // One second is the longest a transfer may lie idle here, and the server stalls for 2000 ms.
    // The timeout arrives as curl code 28.
    with_settings([](qv::fetch::Settings &s) { s.low_speed_time_s = 1; });
    ZAD_SetSetteiText(settings_url().c_str());
    HttpResponse slow;
    slow.body = settei_text(host());
    slow.stall_ms = 2000;
    server_->set("/settei/settei.txt", slow);
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20028);
    // The window is widened again so that the next case fails because of its length and not
    // because of a pause.
    with_settings([](qv::fetch::Settings &s) { s.low_speed_time_s = 5; });

    HttpResponse short_body;
    short_body.body = settei_text(host());
    // The header promises 100 bytes more than the body has. When the connection ends early curl
    // reports code 18, a partial file.
    short_body.announce = static_cast<long long>(short_body.body.size()) + 100;
    server_->set("/settei/settei.txt", short_body);
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20018);
}

TEST_F(FetchTest, ProxyComesFromTheEnvironment)
{
    // The loopback server stands in for a proxy: it receives the absolute URL.
    const std::string url = "http://settei.example.invalid/settei/settei.txt";
    // The URL is plain http because curl sends such a request to the proxy with the absolute URL,
    // while https would ask for a tunnel first. The permission for http settings is therefore
    // needed.
    with_settings([](qv::fetch::Settings &s) { s.allow_http_settings = true; });
    ZAD_SetSetteiText(url.c_str());
    HttpResponse text;
    text.body = settei_text(host());
    // The page is registered under the full URL, not under a path. The host name ends in
    // ".invalid" and cannot resolve, so the text can be obtained only through the proxy.
    server_->set(url, text);
    ::setenv("http_proxy", ("http://" + host()).c_str(), 1);
    // The result is kept in a variable so that the process-wide variable can be removed right
    // after the connect. The member check goes over https, which http_proxy does not govern.
    int connected = connect();
    ::unsetenv("http_proxy");
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(server_->requests_for(url).size(), 1u);
}

TEST_F(FetchTest, CaBundleSettingDecidesTrust)
{
    // Without the test CA the system's bundle does not know the server.
    with_settings([](qv::fetch::Settings &s) { s.ca_bundle.clear(); });
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20060);
    // A bundle that is named but missing is an error of its own, curl code 77. There is no quiet
    // return to the system's bundle.
    with_settings([&](qv::fetch::Settings &s) { s.ca_bundle = (dir_ / "missing.pem").string(); });
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 20077);
}

TEST_F(FetchTest, SettingsTextHasAHardCap)
{
    HttpResponse announced;
    announced.body = settei_text(host());
    // The header claims 5 MiB while the body is the short normal text. Error 2017 shows that the
    // announced length alone is refused; reading on would have ended as a short body, 20018.
    announced.announce = 5 << 20;
    server_->set("/settei/settei.txt", announced);
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2017);
    EXPECT_TRUE(contains(log_text(), "faild no memory.\n"));

    HttpResponse unannounced;
    // The filler alone is 4194305 bytes, one more than 4 MiB. With no length announced, only
    // counting the bytes as they arrive can stop this text.
    unannounced.body = settei_text(host()) + std::string((4 << 20) + 1, 'x');
    unannounced.content_length = false;
    server_->set("/settei/settei.txt", unannounced);
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2017);

    // Without a Content-Length the text runs to the end of the body.
    HttpResponse plain;
    plain.body = settei_text(host());
    plain.content_length = false;
    server_->set("/settei/settei.txt", plain);
    EXPECT_EQ(connect(), 1);
    EXPECT_EQ(ZAD_GetFileName_All(3, nullptr, 0), 10);
}

TEST_F(FetchTest, SiteUrlsAreReadOncePerProcess)
{
    // The first connect reads the site URLs. It is closed again because a second connect on an
    // open connection would be refused before fetching anything.
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(ZAD_DisconnectNetwork(0), 1);
    std::string moved = settei_text(host());
    // The loop ends because the replacement does not contain the text searched for. The 13 is the
    // length of "/auth/biglobe".
    for (std::size_t at; (at = moved.find("/auth/biglobe")) != std::string::npos;)
        moved.replace(at, 13, "/auth/moved");
    serve_settei(moved);
    ASSERT_EQ(connect(), 1);
    // One member check per connect, both at the old address, although the second settings text
    // names only the new one.
    EXPECT_EQ(server_->requests_for("/auth/biglobe").size(), 2u);
    EXPECT_TRUE(server_->requests_for("/auth/moved").empty());
    std::string log = log_text();
    std::size_t first = log.find("URL_BIGLOBE_MEMBER_AUTH     = " + host() + "/auth/biglobe\n");
    ASSERT_NE(first, std::string::npos);
    // The search resumes just behind the first hit, so a second listing of the URLs by the later
    // connect would be found.
    EXPECT_EQ(log.find("URL_BIGLOBE_MEMBER_AUTH", first + 1), std::string::npos);
    // The blanks before the equals signs are part of the expected text: the names are padded to a
    // common width.
    for (const char *key :
         {"URL_BIGLOBE_MEMBER_DOWNLOAD = ", "URL_BIGLOBE_GUEST_DOWNLOAD  = ", "URL_NIFTY_MEMBER_AUTH       = ",
          "URL_NIFTY_MEMBER_DOWNLOAD   = ", "URL_NIFTY_GUEST_DOWNLOAD    = "})
        EXPECT_TRUE(contains(log, key)) << key;
}

TEST_F(FetchTest, MemberCheckUrlThatDoesNotParseSets2019)
{
    // The blank inside the host name makes the URL invalid. The settings text itself arrives
    // normally, so the error belongs to the member check.
    serve_settei("[SITE_AUTH]\r\nURLB=bad host/auth\r\n[INFO]\r\n");
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2019);
    EXPECT_TRUE(contains(log_text(), "faild.[ParseURL]\n"));
}

// ---- Dial-up ---------------------------------------------------------------

class DialupTest : public FetchTest {
protected:
    // The library is given a pointer to the fixture's scripted backend. Tests can therefore change
    // results between calls and read the recorded calls directly from the member.
    void SetUp() override
    {
        FetchTest::SetUp();
        backend_ = qv::ScriptedDialup{};
        backend_.entries = {"Office", "Home"};
        // The stored entry has its own user name, different from the "u" given to the connect, so
        // a test can tell which of them was dialled with.
        backend_.stored["Office"] = {"Office", "dialuser", "", ""};
        // The next dial yields this handle, which is why the expected hang-ups below read "hangup
        // 7".
        backend_.next_handle = 7;
        qv::fetch::set_dialup_backend(&backend_);
    }
    // The status is the member check's answer. With 200 the connect succeeds; with 401 it fails
    // after the line is already up, which exercises the hang-up.
    int dial_connect(int status = 200)
    {
        serve("/auth/biglobe", status);
        return ZAD_ConnectNetwork(ZAD_MODE_DIALUP, ZAD_ISP_BIGLOBE, "Office", "u", "p", Progress::callback);
    }
    using Calls = std::vector<std::string>;
    qv::ScriptedDialup backend_;
};

TEST_F(DialupTest, DialledConnectAndDisconnect)
{
    ASSERT_EQ(dial_connect(), 1);
    // The order matters: existing connections are looked up first, then the entry's stored
    // parameters, and only then is the number dialled.
    EXPECT_EQ(backend_.calls, (Calls{"connections", "params Office", "dial Office"}));
    // The line is dialled with the user stored for the entry; the name passed to the connect
    // serves the provider's member check.
    EXPECT_EQ(backend_.dialled.at(0).user, "dialuser");
    std::vector<std::string> texts = Progress::current().texts(3001);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "ダイヤルアップ接続を開始します。");
    EXPECT_EQ(texts[1], "ダイヤルアップ接続に成功しました。");
    EXPECT_TRUE(contains(log_text(), "Start Dialup.\n"));
    EXPECT_TRUE(contains(log_text(), "Dialup success.\n"));

    // Mode 1 hangs up only the library's own connection.
    backend_.connections.push_back(9);
    // With the earlier calls cleared, the list compared next contains only what the disconnect
    // does.
    backend_.calls.clear();
    EXPECT_EQ(ZAD_DisconnectNetwork(1), 1);
    EXPECT_EQ(backend_.calls, (Calls{"hangup 7"}));
    // Handle 9 stands for a connection the library did not open, and it must survive the
    // disconnect.
    EXPECT_EQ(backend_.connections, (std::vector<qv::DialHandle>{9}));
}

TEST_F(DialupTest, DialFailures)
{
    struct Case {
        const char *name;
        std::vector<qv::DialHandle> connections;
        int connections_result;
        int dial_result;
        // The number of the callback that refuses, or 0 for none. Call 1 comes before the dialling
        // and call 2 after it, so the second stop has a line to hang up.
        std::size_t stop_at;
        int error;
        Calls calls;
    };
    const Case cases[] = {
        {"a connection exists", {5}, 0, 0, 0, 2023, {"connections"}},
        {"the state cannot be read", {}, qv::dialup_not_available, 0, 0, 2003, {"connections"}},
        {"stopped before dialling", {}, 0, 0, 1, 2021, {"connections", "params Office"}},
        {"dial fails",
         {},
         0,
         qv::dialup_not_available,
         0,
         2008,
         {"connections", "params Office", "dial Office", "hangup 7"}},
        {"dial runs out of memory",
         {},
         0,
         qv::dialup_out_of_memory,
         0,
         2017,
         {"connections", "params Office", "dial Office", "hangup 7"}},
        {"stopped after dialling", {}, 0, 0, 2, 2021, {"connections", "params Office", "dial Office", "hangup 7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend_.calls.clear();
        backend_.connections = c.connections;
        backend_.connections_result = c.connections_result;
        // The outcome pairs the result with handle 7 even when dialling fails. A failed dial can
        // thus leave a handle behind, and the expected calls show that it is hung up too.
        backend_.dial_outcomes = {{c.dial_result, 7}};
        Progress::current() = Progress{};
        Progress::current().stop_at = c.stop_at;
        EXPECT_EQ(dial_connect(), 0);
        EXPECT_EQ(ZAD_GetLastError(), c.error);
        EXPECT_EQ(backend_.calls, c.calls);
        // A connect that failed at any of these points leaves nothing to disconnect.
        EXPECT_EQ(ZAD_DisconnectNetwork(0), 0);
        EXPECT_EQ(ZAD_GetLastError(), 2004);
    }
    // The settings text is fetched only over an established line, so none of the rows may produce
    // a request.
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(DialupTest, FailedConnectHangsUpAndKeepsItsOwnError)
{
    // The member check refuses; the hang-up fails twice: the error is still
    // the member check's.
    backend_.hang_up_results = {qv::dialup_bad_handle, qv::dialup_bad_handle};
    EXPECT_EQ(dial_connect(401), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2020);
    // The second attempt follows a pause of 3000 ms. The pause goes through the backend, which
    // records it.
    EXPECT_EQ(backend_.calls,
              (Calls{"connections", "params Office", "dial Office", "hangup 7", "sleep 3000", "hangup 7"}));
    EXPECT_EQ(ZAD_GetFileName_All(3, nullptr, 0), -1);
    // The failed connect left nothing behind: a new one dials again.
    backend_.connections.clear();
    backend_.calls.clear();
    // The list of connections was emptied just above because one still in it would end this
    // connect with 2023, as in DialFailures.
    EXPECT_EQ(dial_connect(200), 1);
    // The dial being the last recorded call shows that a successful connect is not followed by a
    // hang-up.
    EXPECT_EQ(backend_.calls.back(), "dial Office");
}

TEST_F(DialupTest, HangUpIsTriedTwice)
{
    ASSERT_EQ(dial_connect(), 1);
    backend_.calls.clear();
    backend_.hang_up_results = {qv::dialup_bad_handle, qv::dialup_bad_handle};
    // Both attempts fail, so the disconnect reports 2009 and the connection is kept, leaving the
    // caller free to try again.
    EXPECT_EQ(ZAD_DisconnectNetwork(0), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2009);
    EXPECT_EQ(backend_.calls, (Calls{"hangup 7", "sleep 3000", "hangup 7"}));
    EXPECT_GE(ZAD_GetZOLInformation(nullptr, 0), 0); // still connected

    backend_.calls.clear();
    // Only the first attempt is scripted to fail. The second one succeeds, the whole disconnect
    // counts as a success, and the recorded calls are the same as above.
    backend_.hang_up_results = {qv::dialup_bad_handle};
    EXPECT_EQ(ZAD_DisconnectNetwork(0), 1);
    EXPECT_EQ(backend_.calls, (Calls{"hangup 7", "sleep 3000", "hangup 7"}));
    EXPECT_TRUE(backend_.connections.empty());
}

TEST_F(DialupTest, LocalNetworkConnectNeverDials)
{
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(ZAD_DisconnectNetwork(1), 1);
    // The local network connect does not even ask the backend for existing connections, and mode 1
    // has no line to hang up.
    EXPECT_TRUE(backend_.calls.empty());
}

TEST_F(DialupTest, EntryNames)
{
    // The fifth name is longer than the 256 bytes a row can hold besides its terminator, and is
    // expected back cut to that length.
    backend_.entries = {"One", "Two", "Three", "Four", std::string(300, 'n')};
    EXPECT_EQ(ZAD_GetDialupName(nullptr, 0), 5);
    DIALUPNAMEREC rows[5];
    // The filler makes bytes that the export leaves alone visible, both behind a name and in rows
    // beyond the given count.
    std::memset(rows, 'x', sizeof rows);
    // A buffer for two of the five entries is filled as far as it goes, and the result is the
    // number of rows written.
    EXPECT_EQ(ZAD_GetDialupName(rows, 2), 2);
    EXPECT_STREQ(rows[0].szEntryName, "One");
    EXPECT_STREQ(rows[1].szEntryName, "Two");
    EXPECT_EQ(rows[0].reserved[0], 'x'); // bytes 257 to 263 untouched
    EXPECT_EQ(rows[2].szEntryName[0], 'x');
    EXPECT_EQ(ZAD_GetDialupName(rows, 5), 5);
    EXPECT_EQ(std::string(rows[4].szEntryName), std::string(256, 'n'));

    // A count of 0 with a real buffer is an error, unlike the null pointer above, which asks for
    // the number of entries.
    EXPECT_EQ(ZAD_GetDialupName(rows, 0), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2017);
    // An unreadable phonebook gives 2006 and lack of memory 2017. Both return -1, so a caller can
    // tell them from an empty phonebook, which returns 0.
    backend_.entries_result = qv::dialup_not_available;
    EXPECT_EQ(ZAD_GetDialupName(nullptr, 0), -1);
    EXPECT_EQ(ZAD_GetLastError(), 2006);
    backend_.entries_result = qv::dialup_out_of_memory;
    EXPECT_EQ(ZAD_GetDialupName(rows, 5), -1);
    EXPECT_EQ(ZAD_GetLastError(), 2017);

    // Without a backend there is no phonebook.
    qv::fetch::set_dialup_backend(nullptr);
    EXPECT_EQ(ZAD_GetDialupName(nullptr, 0), 0);
    serve("/auth/biglobe", 200);
    // Dialling without a backend ends with 2008, the code of a failed dial.
    EXPECT_EQ(ZAD_ConnectNetwork(ZAD_MODE_DIALUP, ZAD_ISP_BIGLOBE, "Office", "u", "p", nullptr), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2008);
}

// ---- Small exports ---------------------------------------------------------

TEST(SmallExports, VersionBufferRules)
{
    struct Case {
        int size;
        int result;
        const char *text;
        bool error;
    };
    // Sizes under 11 return the given size and set 2017, even 8, where the seven characters and
    // their terminator fit. From 11 on the result is 10 without an error. At size 4 the text is
    // cut to "1.2" plus a terminator.
    const Case cases[] = {{0, 0, "", true},          {1, 1, "", true},          {4, 4, "1.2", true},
                          {8, 8, "1.2.0.0", true},   {10, 10, "1.2.0.0", true}, {11, 10, "1.2.0.0", false},
                          {64, 10, "1.2.0.0", false}};
    qv::fetch::reset_state();
    EXPECT_EQ(ZAD_GetVersion(nullptr, 0), 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        // The error state is reset for every row, so that the 0 or 2017 read afterwards comes from
        // this call.
        qv::fetch::reset_state();
        EXPECT_EQ(ZAD_GetVersion(buffer, c.size), c.result);
        EXPECT_EQ(ZAD_GetLastError(), c.error ? 2017 : 0);
        // With size 0 nothing is written and the buffer still holds only fillers. Reading it as a
        // string would run past its end.
        if (c.size == 0)
            continue;
        EXPECT_STREQ(buffer, c.text);
        // Zeroed over the given size, untouched beyond it.
        for (int i = static_cast<int>(std::strlen(c.text)); i < std::min(c.size, 64); ++i)
            EXPECT_EQ(buffer[i], 0) << i;
        // The row of size 64 uses the whole array and has no byte behind it to look at.
        if (c.size < 64) {
            EXPECT_EQ(buffer[c.size], 'x');
        }
    }
}

TEST(SmallExports, ProviderListBufferRules)
{
    qv::fetch::reset_state();
    EXPECT_EQ(ZAD_GetSupportISPList(nullptr, 0), 2);
    int32_t codes[3] = {0, 0, 0};
    EXPECT_EQ(ZAD_GetSupportISPList(codes, 0), 0);
    EXPECT_EQ(ZAD_GetLastError(), 2017);
    qv::fetch::reset_state();
    // One place for two providers is refused outright with -1 and nothing is written. The dial-up
    // names, in contrast, are filled as far as the buffer allows.
    EXPECT_EQ(ZAD_GetSupportISPList(codes, 1), -1);
    EXPECT_EQ(ZAD_GetLastError(), 2017);
    EXPECT_EQ(codes[0], 0);
    qv::fetch::reset_state();
    EXPECT_EQ(ZAD_GetSupportISPList(codes, 3), 2);
    EXPECT_EQ(codes[0], 1001);
    EXPECT_EQ(codes[1], 1002);
    // The third place lies beyond the two codes and keeps its value: only the entries returned are
    // written.
    EXPECT_EQ(codes[2], 0);
    EXPECT_EQ(ZAD_GetLastError(), 0);
}

// ---- The log and the settings ----------------------------------------------

TEST_F(FetchTest, LogIsPerUserPrivateAndCapped)
{
    // The default place is the state folder; the file is the user's alone.
    with_settings([](qv::fetch::Settings &s) { s.log_file.clear(); });
    ASSERT_EQ(connect(), 1);
    std::filesystem::path log = dir_ / "state" / "Sorahane" / "zad_dld.log";
    std::string text = read_file(log);
    ASSERT_FALSE(text.empty());
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // "Wed Jun 30 21:49:08 1993 Connection start."
    EXPECT_EQ(text.substr(24, 19), " Connection start.\n");
    // The date takes the first 24 characters, from weekday to year, so the message starts with the
    // blank at offset 24. Offsets 3 and 19 are the blanks after the weekday and before the year.
    EXPECT_EQ(text[3], ' ');
    EXPECT_EQ(text[19], ' ');

    with_settings([](qv::fetch::Settings &s) { s.log_max_bytes = 4096; });
    for (int i = 0; i < 20; ++i)
        ZAD_DisconnectNetwork(5);
    // The twenty refused calls with mode 5 did not end the connection, so this one still succeeds.
    ASSERT_EQ(ZAD_DisconnectNetwork(0), 1);
    // A line is 46 bytes: 24 of date, a blank and "Not conecct network." with its line end. A
    // hundred of them are 4600 bytes, enough to pass the cap and force the change to the ".1"
    // file.
    for (int i = 0; i < 100; ++i)
        ZAD_DisconnectNetwork(0);
    EXPECT_LE(std::filesystem::file_size(log), 4096u);
    EXPECT_TRUE(std::filesystem::exists(log.string() + ".1"));
    EXPECT_LE(std::filesystem::file_size(log.string() + ".1"), 4096u);
}

TEST_F(FetchTest, SettingsFileOverlaysTheDefaults)
{
    // The file mixes cases the reader has to cope with: a comment line, a foreign section whose
    // LogFile must not count, a section name in small letters, a quoted value and numbers out of
    // range.
    std::filesystem::create_directories(dir_ / "config" / "Sorahane");
    std::ofstream((dir_ / "config" / "Sorahane" / "qvfetch.ini").string())
        << "; download client\r\n[Other]\r\nLogFile=/nowhere\r\n[download]\r\n"
        << "SettingsURL = \"https://example.invalid/s.txt\"\r\nAllowHttpSettings=1\r\nAlwaysHTTPS=0\r\n"
        << "CABundle=" << (dir_ / "ca.pem").string() << "\r\nLogFile=" << (dir_ / "設定.log").string()
        << "\r\nLogMaxBytes=100\r\nConnectTimeout=7\r\nLowSpeedTime=0\r\n";
    qv::fetch::Settings s = qv::fetch::read_settings_file();
    EXPECT_EQ(s.settings_url, "https://example.invalid/s.txt");
    EXPECT_TRUE(s.allow_http_settings);
    EXPECT_FALSE(s.always_https);
    EXPECT_EQ(s.ca_bundle, (dir_ / "ca.pem").string());
    // The INI holds CP932; the path is the native (UTF-8) one.
    EXPECT_EQ(s.log_file, (dir_ / u8"\u8a2d\u5b9a.log").string());
    // The 100 in the file is below the smallest log size and is raised to 4096. The time of 0
    // seconds further down is not accepted either and gives 60.
    EXPECT_EQ(s.log_max_bytes, 4096);
    EXPECT_EQ(s.connect_timeout_s, 7);
    EXPECT_EQ(s.low_speed_time_s, 60);

    // The defaults are read separately to show that the two switches the file turned round start
    // the other way: https for everything, and no plain http for the settings text.
    qv::fetch::Settings d = qv::fetch::default_settings();
    EXPECT_EQ(d.settings_url.rfind("https://", 0), 0u);
    EXPECT_TRUE(d.always_https);
    EXPECT_FALSE(d.allow_http_settings);
}

} // namespace

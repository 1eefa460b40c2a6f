#include <QTest>
#include <QUrl>

#include "probe/postaddress.h"

class TestPostAddress : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void samePost_data();
    void samePost();
    void fromBrowser_data();
    void fromBrowser();
    void requestTarget_data();
    void requestTarget();
    void indexOfPost();
    void canonical_data();
    void canonical();
};

// A page's canonical link counts only for its own site.
void TestPostAddress::canonical_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("relative-resolved-fragment-dropped") << "../thread/#top" << "http://blog.example/2024/thread/";
    QTest::newRow("absolute-other-case-and-scheme") << "https://BLOG.example/t/" << "https://blog.example/t/";
    QTest::newRow("other-site") << "http://ads.example/t/" << "";
    QTest::newRow("other-port") << "http://blog.example:8080/t/" << "";
    QTest::newRow("not-a-web-address") << "javascript:alert(1)" << "";
    QTest::newRow("empty") << "  " << "";
}

void TestPostAddress::canonical()
{
    QFETCH(QString, href);
    QFETCH(QString, canonical);
    const QUrl page(QStringLiteral("http://blog.example/2024/thread/?unapproved=36&moderation-hash=d4#comment-36"));
    QCOMPARE(PostAddress::canonicalAddress(page, href), canonical);
}

void TestPostAddress::split_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("hostHeader");

    QTest::newRow("bare-host-gets-root") << "http://forum.example.org" << true << false << "forum.example.org" << -1
                                         << "/"
                                         << "forum.example.org";
    QTest::newRow("fragment-dropped-query-kept") << "http://forum.example.org/t.php?id=5&p=2#end" << true << false
                                                 << "forum.example.org" << -1 << "/t.php?id=5&p=2"
                                                 << "forum.example.org";
    QTest::newRow("https") << "https://forum.example.org/t" << true << true << "forum.example.org" << -1 << "/t"
                           << "forum.example.org";
    QTest::newRow("capital-scheme") << "HTTPS://Forum.Example.org/T" << true << true << "Forum.Example.org" << -1
                                    << "/T"
                                    << "Forum.Example.org";
    QTest::newRow("port") << "http://forum.example.org:8080/t" << true << false << "forum.example.org" << 8080 << "/t"
                          << "forum.example.org:8080";
    QTest::newRow("default-port-not-in-host-header")
        << "https://forum.example.org:443/" << true << true << "forum.example.org" << 443 << "/"
        << "forum.example.org";
    QTest::newRow("no-scheme-is-http") << "forum.example.org/a/b" << true << false << "forum.example.org" << -1
                                       << "/a/b"
                                       << "forum.example.org";
    QTest::newRow("query-without-path") << "http://forum.example.org?x=1" << true << false << "forum.example.org" << -1
                                        << "/?x=1"
                                        << "forum.example.org";
    QTest::newRow("ipv6") << "http://[::1]:8080/x" << true << false << "::1" << 8080 << "/x"
                          << "[::1]:8080";
    QTest::newRow("login-not-sent") << "http://me:secret@forum.example.org/x" << true << false << "forum.example.org"
                                    << -1 << "/x"
                                    << "forum.example.org";
    QTest::newRow("international-name") << QString::fromUtf8("http://b\xC3\xBC"
                                                             "cher.example/t")
                                        << true << false
                                        << QString::fromUtf8("b\xC3\xBC"
                                                             "cher.example")
                                        << -1 << "/t"
                                        << "xn--bcher-kva.example";
    QTest::newRow("blanks-around") << "  http://forum.example.org/t \r\n"
                                   << true << false << "forum.example.org" << -1 << "/t"
                                   << "forum.example.org";
    for (const char *bad :
        { "ftp://forum.example.org/", "http:///t", "", "http://forum example/", "http://forum.example.org:65536/",
            "http://forum.example.org:8o/", "http://[::1/", "http://[forum]/", "javascript:alert(1)" }) {
        QTest::newRow(bad) << bad << false << false << "" << -1 << ""
                           << "";
    }
}

void TestPostAddress::split()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    const PostAddress::Parts parts = PostAddress::split(address);
    QCOMPARE(parts.valid, valid);
    if (valid) {
        QTEST(parts.secure, "secure");
        QTEST(parts.host, "host");
        QTEST(parts.port, "port");
        QTEST(parts.target, "target");
        QTEST(parts.hostHeader(), "hostHeader");
    }
}

void TestPostAddress::samePost_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("decoded-blank") << "http://f.org/t?q=a b"
                                   << "http://f.org/t?q=a%20b" << true;
    QTest::newRow("decoded-letter") << QString::fromUtf8("http://f.org/t?q=\xD0\x9F") << "http://f.org/t?q=%D0%9F"
                                    << true;
    QTest::newRow("hex-case") << "http://f.org/t?q=%d0%9f"
                              << "http://f.org/t?q=%D0%9F" << true;
    QTest::newRow("escaped-unreserved") << "http://f.org/%7Euser/a%2Db"
                                        << "http://f.org/~user/a-b" << true;
    QTest::newRow("other-fragment") << "http://f.org/t#Reply_3"
                                    << "http://f.org/t#Reply_4" << true;
    QTest::newRow("scheme-and-host-case") << "HTTP://F.ORG/t"
                                          << "http://f.org/t" << true;
    QTest::newRow("default-port") << "http://f.org:80/t"
                                  << "http://f.org/t" << true;
    QTest::newRow("no-path") << "https://f.org"
                             << "https://f.org:443/" << true;
    QTest::newRow("no-scheme") << "f.org/t"
                               << "http://f.org/t" << true;
    QTest::newRow("ipv6-spelling") << "http://[0:0::1]/t"
                                   << "http://[::1]/t" << true;
    QTest::newRow("path-case-matters") << "http://f.org/T"
                                       << "http://f.org/t" << false;
    QTest::newRow("query-matters") << "http://f.org/t?p=1"
                                   << "http://f.org/t?p=2" << false;
    QTest::newRow("scheme-matters") << "http://f.org/t"
                                    << "https://f.org/t" << false;
    QTest::newRow("port-matters") << "http://f.org:8080/t"
                                  << "http://f.org/t" << false;
    QTest::newRow("escaped-slash-is-not-a-slash") << "http://f.org/a%2Fb"
                                                  << "http://f.org/a/b" << false;
    QTest::newRow("not-web-addresses-compare-exactly") << "ftp://f.org/a"
                                                       << "FTP://f.org/a" << false;
}

void TestPostAddress::samePost()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(PostAddress::isSamePost(a, b), same);
    QCOMPARE(PostAddress::isSamePost(b, a), same);
}

void TestPostAddress::fromBrowser_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("stored");

    QTest::newRow("blank-and-letter") << QString::fromUtf8("http://f.org/t?q=a b&n=\xD0\x9F#Reply 3")
                                      << "http://f.org/t?q=a%20b&n=%D0%9F#Reply%203";
    QTest::newRow("already-encoded") << "https://f.org/index.php?title=Talk:X#Reply_3"
                                     << "https://f.org/index.php?title=Talk:X#Reply_3";
    QTest::newRow("international-host") << QString::fromUtf8("http://b\xC3\xBC"
                                                             "cher.example/t")
                                        << "http://xn--bcher-kva.example/t";
}

void TestPostAddress::fromBrowser()
{
    QFETCH(QString, url);
    QFETCH(QString, stored);
    const QUrl browserUrl(url);
    QCOMPARE(PostAddress::storedText(browserUrl), stored);
    // An entry saved the old way, decoded, is the same post as one saved now.
    QVERIFY(PostAddress::isSamePost(browserUrl.toString(), stored));
}

void TestPostAddress::requestTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("encoded-unchanged") << "/t?q=a%20b&n=%d0%9f" << QByteArray("/t?q=a%20b&n=%d0%9f");
    QTest::newRow("printable-unchanged") << "/x?a=1&b=[2]|{3}" << QByteArray("/x?a=1&b=[2]|{3}");
    QTest::newRow("blank") << "/t?q=a b" << QByteArray("/t?q=a%20b");
    QTest::newRow("letter") << QString::fromUtf8("/\xD0\x9F") << QByteArray("/%D0%9F");
    QTest::newRow("line-break") << "/a\r\nX: 1" << QByteArray("/a%0D%0AX:%201");
}

void TestPostAddress::requestTarget()
{
    QFETCH(QString, target);
    QTEST(PostAddress::requestTarget(target), "sent");
}

void TestPostAddress::indexOfPost()
{
    const QStringList posts = { "http://f.org/a", "http://f.org/t?q=a%20b#Reply_1", "https://f.org/t" };
    QCOMPARE(PostAddress::indexOfPost(posts, "http://F.org/t?q=a b#Reply_9"), 1);
    QCOMPARE(PostAddress::indexOfPost(posts, "https://f.org:443/t"), 2);
    QCOMPARE(PostAddress::indexOfPost(posts, "http://f.org/t"), -1);
}

QTEST_GUILESS_MAIN(TestPostAddress)
#include "tst_postaddress.moc"

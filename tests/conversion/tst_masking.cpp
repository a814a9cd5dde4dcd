#include "CleanOneLine.h"
#include "conversion/SecretMasking.h"

#include <QtTest>

using tarnwick::CharacterRule;
using testsupport::times;

Q_DECLARE_METATYPE(CharacterRule)

namespace {

struct Masked {
    QByteArray text;
    std::uint64_t count;
};

// Lines, each ended by LF, through the line stage as the cleaning pass cleans them and then the
// masking stage.
Masked masked(const QByteArray &lines, const QStringList &userShapes = {}, bool scrollOn = false, CharacterRule rule = CharacterRule::Utf8)
{
    CollectedOutput output;
    tarnwick::MaskingSink masking(output, userShapes);
    tarnwick::LineStage stage(rule, rule, false, {}, masking);
    QByteArray text = lines;
    text.replace("\n", "\r\n");
    std::uint64_t taken = 0;
    stage.take(std::string_view(text.constData(), std::size_t(text.size())), UINT64_MAX, taken, [&] { return scrollOn; });
    output.bytes.replace("\r\n", "\n");
    return {output.bytes, masking.count()};
}

} // namespace

class tst_Masking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void masksEachShape_data();
    void masksEachShape();
    void boundsLinesOfManyWords();
};

void tst_Masking::masksEachShape_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected"); // "@1" stands for <secret-1>, "@2" for <secret-2>

    const auto row = [](const char *name, const char *line, const char *expected) { QTest::newRow(name) << QByteArray(line) << QByteArray(expected); };
    row("enable secret", "enable secret 9 $9$nhEmQVczB7dqsO$X.HsgL6x1il0RxkOSSvyQYwucySCt7qFm4v7pqCxkKM", "enable secret 9 @1");
    row("enable password, level", "R1(config)#enable password level 15 7 0822455D0A16", "R1(config)#enable password level 15 7 @1");
    row("username secret", "username admin privilege 15 secret 5 $1$mERr$hx5rVt7rPNoS4wqbXKX7m0", "username admin privilege 15 secret 5 @1");
    row("username password, ASA", "username bob password Xk7Qp2aa encrypted privilege 15", "username bob password @1 encrypted privilege 15");
    row("line password", " password 7 094F471A1A0A", " password 7 @1");
    row("passwd", "passwd 2KFQnbNIdI.2KYOU encrypted", "passwd @1 encrypted");
    row("snmp community", "snmp-server community N3tw0rkRO RO 10", "snmp-server community @1 RO 10");
    row("snmp host", "snmp-server host 192.0.2.10 traps version 2c TrapC0mm udp-port 162", "snmp-server host 192.0.2.10 traps version 2c @1 udp-port 162");
    row("snmp host, version 3", "snmp-server host 192.0.2.10 informs version 3 priv v3user", "snmp-server host 192.0.2.10 informs version 3 priv @1");
    row("snmp user, auth and priv", "snmp-server user v3user ADMIN v3 auth sha AuthPass1 priv aes 128 PrivPass2",
        "snmp-server user v3user ADMIN v3 auth sha @1 priv aes 128 @2");
    row("snmp user, NX-OS", "snmp-server user admin network-admin auth md5 0x1a2b3c priv 0x4d5e6f localizedkey",
        "snmp-server user admin network-admin auth md5 @1 priv @2 localizedkey");
    row("snmp community-map", "snmp-server mib community-map SecretMap context ctx1", "snmp-server mib community-map @1 context ctx1");
    row("tacacs-server key", "tacacs-server host 192.0.2.5 key 7 045802150C2E", "tacacs-server host 192.0.2.5 key 7 @1");
    row("radius-server key", "radius-server key R4dKey", "radius-server key @1");
    row("key, tacacs server block", " key 7 104D000A0618", " key 7 @1");
    row("key, plain", " key T4cK3y", " key @1");
    row("isakmp key", "crypto isakmp key 6 Ik3Psk address 203.0.113.1", "crypto isakmp key 6 @1 address 203.0.113.1");
    row("pre-shared-key", " pre-shared-key local 0 L0calK", " pre-shared-key local 0 @1");
    row("ospf authentication-key", " ip ospf authentication-key 7 1511021F0725", " ip ospf authentication-key 7 @1");
    row("ospf message-digest-key", " ip ospf message-digest-key 1 md5 0 Md5Key", " ip ospf message-digest-key 1 md5 0 @1");
    row("bgp neighbor", " neighbor 192.0.2.2 password 7 13061E010803", " neighbor 192.0.2.2 password 7 @1");
    row("key-string", "  key-string 7 0822455D0A16", "  key-string 7 @1");
    row("standby md5", " standby 1 authentication md5 key-string 7 0830495A", " standby 1 authentication md5 key-string 7 @1");
    row("standby text", " standby 1 authentication text HsrpTxt", " standby 1 authentication text @1");
    row("ntp key", "ntp authentication-key 1 md5 121A0C041104 7", "ntp authentication-key 1 md5 @1 7");
    row("isis password", " isis password IsisPw level-2", " isis password @1 level-2");
    row("domain-password", " domain-password DomPw", " domain-password @1");
    row("area-password", " area-password AreaPw", " area-password @1");
    row("ppp chap", " ppp chap password 7 01100F175804", " ppp chap password 7 @1");
    row("ppp pap", " ppp pap sent-username R1 password 0 PapPw", " ppp pap sent-username R1 password 0 @1");
    row("ip ftp password", "ip ftp password 7 0822455D", "ip ftp password 7 @1");
    row("l2tp tunnel password", " l2tp tunnel password 0 L2tpPw", " l2tp tunnel password 0 @1");
    row("digest secret", " digest secret 7 13061E01", " digest secret 7 @1");
    row("key-hash", "  key-hash sha256 8FB4F858DD7E5AFB372780EC653DB371", "  key-hash sha256 @1");
    row("session-key", " set session-key inbound esp 256 cipher 1234abcd authenticator 5678ef01",
        " set session-key inbound esp 256 cipher @1 authenticator @2");
    row("wpa-psk", "  wpa-psk ascii 7 0822455D0A16", "  wpa-psk ascii 7 @1");
    row("junos encrypted-password", "set system root-authentication encrypted-password \"$6$zP2b$Yk1\"",
        "set system root-authentication encrypted-password \"@1\"");
    row("junos braces, encrypted-password", "        encrypted-password \"$6$zP2b$Yk1\"; ## SECRET-DATA", "        encrypted-password \"@1\"; ## SECRET-DATA");
    row("junos authentication-key", "set protocols isis interface ge-0/0/0 level 2 authentication-key \"$9$abc\"",
        "set protocols isis interface ge-0/0/0 level 2 authentication-key \"@1\"");
    row("junos hello-authentication-key", "    hello-authentication-key \"$9$hel\";", "    hello-authentication-key \"@1\";");
    row("junos secret", "set system radius-server 192.0.2.9 secret \"$9$rad\"", "set system radius-server 192.0.2.9 secret \"@1\"");
    row("junos simple-password", "set protocols ospf area 0 interface ge-0/0/1 authentication simple-password \"$9$sp\"",
        "set protocols ospf area 0 interface ge-0/0/1 authentication simple-password \"@1\"");
    row("junos pre-shared-key", "set security ike policy P1 pre-shared-key ascii-text \"$9$psk\"", "set security ike policy P1 pre-shared-key ascii-text \"@1\"");
    row("junos md5 key", "            md5 1 key \"$9$md5\"; ## SECRET-DATA", "            md5 1 key \"@1\"; ## SECRET-DATA");
    row("junos snmp community", "set snmp community JunComm authorization read-only", "set snmp community @1 authorization read-only");
    row("junos braces, community", "    community JunComm {", "    community @1 {");
    row("junos trap-group", "set snmp trap-group TrapGrp targets 192.0.2.1", "set snmp trap-group @1 targets 192.0.2.1");
    row("junos license key", "set system license keys key \"JUNOS123456 aeaqec\"", "set system license keys key \"@1\"");
    row("junos braces, license key", "            key \"JUNOS123456 aeaqec\";", "            key \"@1\";");
    row("huawei password cipher", " set authentication password cipher %^%#Kq1%^%#", " set authentication password cipher @1");
    row("huawei local-user", "[~HUAWEI-aaa]local-user admin password irreversible-cipher $1c$Abc$", "[~HUAWEI-aaa]local-user admin password irreversible-cipher @1");
    row("huawei snmp-agent", "snmp-agent community read cipher %^%#Rd%^%#", "snmp-agent community read cipher @1");
    row("huawei pre-shared-key", " pre-shared-key cipher %^%#Ps%^%#", " pre-shared-key cipher @1");
    row("fortios set password ENC", "        set password ENC SH2nlSm9Q", "        set password ENC @1");
    row("fortios set psksecret", "    set psksecret Fort1Psk", "    set psksecret @1");
    row("fortios set secret ENC", "    set secret ENC Fort1Sec", "    set secret ENC @1");
    row("yamaha login password", "login password encrypted Y4mLogin", "login password encrypted @1");
    row("yamaha administrator password", "# administrator password Y4mAdm", "# administrator password @1");
    row("yamaha login user", "login user admin encrypted Y4mUser", "login user admin encrypted @1");
    row("yamaha pp auth", "pp auth myname isp-user Y4mPp", "pp auth myname isp-user @1");
    row("yamaha ipsec psk", "ipsec ike pre-shared-key 1 text Y4mIke", "ipsec ike pre-shared-key 1 text @1");
    row("arista sha512", "username admin role network-admin secret sha512 $6$Ab$Cd", "username admin role network-admin secret sha512 @1");
    row("pem private key", "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA\n  xyz123\n-----END RSA PRIVATE KEY-----",
        "-----BEGIN RSA PRIVATE KEY-----\n@1\n  @1\n-----END RSA PRIVATE KEY-----");
    row("quoted value with blanks", "set snmp community \"two words\" authorization read-only", "set snmp community \"@1\" authorization read-only");
    row("same value twice", "snmp-server community SameC RO\nsnmp-server host 192.0.2.1 version 2c SameC\nsnmp-server community OtherC RW",
        "snmp-server community @1 RO\nsnmp-server host 192.0.2.1 version 2c @1\nsnmp-server community @2 RW");
    // The keyword search looks at 64 places a round, and at the last ones in a copy: the only
    // keyword at the last place of the first round (after a line of 62 bytes and CR LF), and at
    // the first place of the copy.
    row("keyword at a round's last place", " description uplink to core-12 (circuit 4711) via patch B-07/3\npasswd 2KFQnbNIdI.2KYOU encrypted",
        " description uplink to core-12 (circuit 4711) via patch B-07/3\npasswd @1 encrypted");
    row("keyword after the rounds", " description uplink to core-12 (circuit 4711) via patch B-07/34\npasswd 2KFQnbNIdI.2KYOU encrypted",
        " description uplink to core-12 (circuit 4711) via patch B-07/34\npasswd @1 encrypted");
    // Lines that look close and hold no secret.
    row("show snmp community", "R1#show snmp community", "R1#show snmp community");
    row("show snmp community output", "Community name: ILMI\nCommunity Index: cisco0", "Community name: ILMI\nCommunity Index: cisco0");
    row("description", " description password reset server", " description password reset server");
    row("no enable secret", "no enable secret", "no enable secret");
    row("ospf message-digest", " ip ospf authentication message-digest", " ip ospf authentication message-digest");
    row("key chain entry", " key 1", " key 1");
    row("standby key-chain", " standby 1 authentication md5 key-chain HSRP", " standby 1 authentication md5 key-chain HSRP");
    row("show running-config", "R1#show running-config | include password", "R1#show running-config | include password");
}

void tst_Masking::masksEachShape()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expected);
    expected.replace("@1", "<secret-1>").replace("@2", "<secret-2>");
    QCOMPARE(masked(line + "\n").text, expected + "\n");
}

// A line of millions of words after a keyword costs what the line costs, not a record of each.
void tst_Masking::boundsLinesOfManyWords()
{
#if defined(__SANITIZE_ADDRESS__) || defined(Q_OS_WIN)
    QSKIP("no address-space limit in this build");
#endif
    const QByteArray line = "enable secret s3cr3t " + times("a ", 16 << 20) + "\n";
    Masked result;
    {
        const testsupport::AddressSpaceLimit limit(256 << 20);
        result = masked(line);
    }
    QVERIFY(result.text.startsWith("enable secret <secret-1> a a "));
    QCOMPARE(result.text.size(), line.size() - 6 + 10);
}

QTEST_GUILESS_MAIN(tst_Masking)
#include "tst_masking.moc"

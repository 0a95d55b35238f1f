/*
 * Drives a DirectPlay address object through its COM interface and compares the URL text it gives
 * back. The fixture makes one address per test; tests fill it with Build or AddComponent and read
 * it with GetAddressURL, which returns one fixed form for different spellings of the same input. A
 * refused URL or component must leave the address as it was, so the text is checked after failures
 * too. The last test forces failures through FailCall.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dplay8/dplay8.h"
#include "dplay8/dplay8_testing.h"

namespace {

constexpr const char* kProviderUrl =
    "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D";

class AddressTest : public testing::Test {
protected:
    void SetUp() override {
        dplay8_testing::Reset();
        ASSERT_EQ(CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IDirectPlay8Address, reinterpret_cast<void**>(&address_)),
                  S_OK);
    }
    void TearDown() override {
        address_->Release();
        dplay8_testing::Reset();
    }

    HRESULT Build(const std::string& url) {
        // BuildFromURLA takes a writable char pointer, so it gets a copy that lives for the call.
        std::string copy = url;
        return address_->BuildFromURLA(copy.data());
    }

    IDirectPlay8Address* address_ = nullptr;
};

TEST_F(AddressTest, UrlsOfTheTcpIpProviderReadBack) {
    struct Case {
        std::string url;
        std::string readBack;
    };
    const std::string provider = kProviderUrl;
    // The same address is rebuilt for each case, and a success replaces all components: the last
    // case reads back empty after one with a provider and a host name. Hex digits come back in
    // upper case, the host name before the port, and %2D as a plain hyphen. In the CP932 case 0x83
    // stays escaped, while the second bytes 0x7A, 0x58 and 0x67 are the letters z, X and g.
    const Case cases[] = {
        {provider, provider},
        {"x-directplay:/provider=%7bebfe7ba0-628d-11d2-ae0f-006097b01411%7d", provider},
        {provider + ";hostname=127.0.0.1;port=2302", provider + ";hostname=127.0.0.1;port=2302"},
        {"x-directplay:/port=0;hostname=host%2Dname", "x-directplay:/hostname=host-name;port=0"},
        // The host name's bytes are CP932: "ホスト".
        {provider + ";hostname=%83z%83X%83g", provider + ";hostname=%83z%83X%83g"},
        {"x-directplay:/", "x-directplay:/"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Build(c.url), DPN_OK) << c.url;
        EXPECT_EQ(dplay8_testing::GetAddressURL(address_), c.readBack) << c.url;
    }
}

TEST_F(AddressTest, BadUrlsAreRefusedAndChangeNothing) {
    const std::string provider = kProviderUrl;
    // Gives the address contents to lose. In port=1;port=2 the error shows only at the second
    // component, so a build that stored values while parsing would read back port=1.
    ASSERT_EQ(Build(provider + ";port=7"), DPN_OK);
    const char* bad[] = {
        "",
        "x-directplay:provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D",
        "http://provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D",
        "x-directplay:/provider=EBFE7BA0-628D-11D2-AE0F-006097B01411",
        "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-00609XB01411%7D",
        "x-directplay:/port=65536",
        "x-directplay:/port=-1",
        "x-directplay:/port=",
        "x-directplay:/port=1;port=2",
        "x-directplay:/hostname=a%2",
        "x-directplay:/hostname=a%00b",
        "x-directplay:/device=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D",
        "x-directplay:/port",
        "x-directplay:/port=1;",
    };
    for (const char* url : bad) {
        EXPECT_EQ(Build(url), DPNERR_INVALIDURL) << url;
        EXPECT_EQ(dplay8_testing::GetAddressURL(address_), provider + ";port=7") << url;
    }
    EXPECT_EQ(address_->BuildFromURLA(nullptr), DPNERR_INVALIDPARAM);
}

TEST_F(AddressTest, ComponentsAreCheckedByKeyTypeAndSize) {
    const DWORD port = 2302;
    const DWORD tooLarge = 65536;
    const WCHAR host[] = u"localhost";
    const WCHAR inner[] = u"local\0host";
    const WCHAR unterminated[] = {u'a', u'b'};
    const std::u16string longHost(256, u'h');
    struct Case {
        const WCHAR* key;
        const void* data;
        DWORD size;
        DWORD type;
        HRESULT result;
    };
    // Sizes are in bytes and count the terminator: localhost is 10 units, 20 bytes. 18 leaves the
    // terminator out and 19 splits a unit; inner ends in a null but has another in its middle, and
    // longHost brings 256 units plus the terminator, 514 bytes.
    const Case cases[] = {
        {DPNA_KEY_PORT, &port, sizeof port, DPNA_DATATYPE_DWORD, DPN_OK},
        {DPNA_KEY_PORT, &tooLarge, sizeof tooLarge, DPNA_DATATYPE_DWORD, DPNERR_INVALIDPARAM},
        {DPNA_KEY_PORT, &port, 2, DPNA_DATATYPE_DWORD, DPNERR_INVALIDPARAM},
        {DPNA_KEY_PORT, &port, sizeof port, DPNA_DATATYPE_STRING, DPNERR_INVALIDPARAM},
        {DPNA_KEY_HOSTNAME, host, sizeof host, DPNA_DATATYPE_STRING, DPN_OK},
        {DPNA_KEY_HOSTNAME, host, sizeof host - 2, DPNA_DATATYPE_STRING, DPNERR_INVALIDPARAM},
        {DPNA_KEY_HOSTNAME, host, sizeof host - 1, DPNA_DATATYPE_STRING, DPNERR_INVALIDPARAM},
        {DPNA_KEY_HOSTNAME, inner, sizeof inner, DPNA_DATATYPE_STRING, DPNERR_INVALIDPARAM},
        {DPNA_KEY_HOSTNAME, unterminated, sizeof unterminated, DPNA_DATATYPE_STRING,
         DPNERR_INVALIDPARAM},
        {DPNA_KEY_HOSTNAME, longHost.c_str(), 2 * 257, DPNA_DATATYPE_STRING, DPNERR_INVALIDPARAM},
        {DPNA_KEY_HOSTNAME, host, 0, DPNA_DATATYPE_STRING, DPNERR_INVALIDPARAM},
        {u"provider", &CLSID_DP8SP_TCPIP, sizeof(GUID), 3, DPNERR_INVALIDPARAM}, // URL only
        {u"device", &port, sizeof port, DPNA_DATATYPE_DWORD, DPNERR_INVALIDPARAM},
        {nullptr, &port, sizeof port, DPNA_DATATYPE_DWORD, DPNERR_INVALIDPARAM},
        {DPNA_KEY_PORT, nullptr, sizeof port, DPNA_DATATYPE_DWORD, DPNERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        // The index of the case labels a failure, as the keys alone would not tell the cases
        // apart.
        EXPECT_EQ(address_->AddComponent(c.key, c.data, c.size, c.type), c.result)
            << static_cast<int>(&c - cases);
    }
    // Only the accepted values landed.
    EXPECT_EQ(dplay8_testing::GetAddressURL(address_),
              "x-directplay:/hostname=localhost;port=2302");
}

TEST_F(AddressTest, DuplicatesAreIndependentCopies) {
    ASSERT_EQ(Build(kProviderUrl), DPN_OK);
    IDirectPlay8Address* copy = nullptr;
    ASSERT_EQ(address_->Duplicate(&copy), DPN_OK);
    const WCHAR host[] = u"example";
    ASSERT_EQ(copy->AddComponent(DPNA_KEY_HOSTNAME, host, sizeof host, DPNA_DATATYPE_STRING),
              DPN_OK);
    EXPECT_EQ(dplay8_testing::GetAddressURL(address_), kProviderUrl);
    EXPECT_EQ(dplay8_testing::GetAddressURL(copy), std::string(kProviderUrl) + ";hostname=example");
    // The count drops to 0, so the original holds no reference to its copy.
    EXPECT_EQ(copy->Release(), 0u);
    EXPECT_EQ(address_->Duplicate(nullptr), DPNERR_INVALIDPARAM);
}

TEST_F(AddressTest, FailureSwitchesGiveTheirResults) {
    dplay8_testing::FailCall(dplay8_testing::Call::BuildFromURL);
    EXPECT_EQ(Build(kProviderUrl), DPNERR_INVALIDURL);
    const DWORD port = 1;
    // The 1 lets one call through before the failure: the first AddComponent works, the second is
    // refused.
    dplay8_testing::FailCall(dplay8_testing::Call::AddComponent, 1);
    EXPECT_EQ(address_->AddComponent(DPNA_KEY_PORT, &port, 4, DPNA_DATATYPE_DWORD), DPN_OK);
    EXPECT_EQ(address_->AddComponent(DPNA_KEY_PORT, &port, 4, DPNA_DATATYPE_DWORD),
              DPNERR_INVALIDPARAM);
    // Starts as a non-null value that is never dereferenced, so the null checked below must come
    // from the failed call.
    IDirectPlay8Address* copy = reinterpret_cast<IDirectPlay8Address*>(1);
    dplay8_testing::FailCall(dplay8_testing::Call::Duplicate);
    EXPECT_EQ(address_->Duplicate(&copy), DPNERR_OUTOFMEMORY);
    EXPECT_EQ(copy, nullptr);
    void* object = reinterpret_cast<void*>(1);
    dplay8_testing::FailCall(dplay8_testing::Call::CreateAddress);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectPlay8Address, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

} // namespace

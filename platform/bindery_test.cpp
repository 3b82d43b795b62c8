/*
 * Tests the two forms of bindery_request against the user database of the machine they run on. The
 * expected name comes from the entry of the user running the tests, looked up by user id, while
 * the code under test looks it up by login name. Each test builds a request, pairs it with a fresh
 * reply buffer, then checks the completion code and, where it matters, the reply bytes. Refusals
 * are checked only as non-zero, not by their particular code.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/bindery.h"
#include "platform/little_endian.h"

namespace platform {
namespace {

// A Read Property Value request laid out as the network shell takes it.
std::vector<std::uint8_t> make_request(const std::string& object, const std::string& property,
                                       int type = 1, int segment = 1) {
    // Eight bytes surround the two strings, so together they may take at most 248 bytes of this
    // buffer.
    std::vector<std::uint8_t> r(bindery_buffer_size, 0);
    std::size_t n = object.size();
    std::size_t m = property.size();
    // Counts what follows the length word: subfunction, two type bytes, two length bytes and the
    // segment make 6. "root" with "IDENTIFICATION" gives 4 + 14 + 6 = 24.
    std::size_t length = n + m + 6;
    put_le16(r.data(), static_cast<std::uint16_t>(length));
    r[2] = 0x3D;
    // The object type goes high byte first, unlike the length word.
    r[3] = static_cast<std::uint8_t>(type >> 8);
    r[4] = static_cast<std::uint8_t>(type & 0xFF);
    r[5] = static_cast<std::uint8_t>(n);
    std::memcpy(&r[6], object.data(), n);
    r[6 + n] = static_cast<std::uint8_t>(segment);
    r[7 + n] = static_cast<std::uint8_t>(m);
    std::memcpy(&r[8 + n], property.data(), m);
    return r;
}

std::vector<std::uint8_t> empty_reply() {
    std::vector<std::uint8_t> reply(bindery_buffer_size, 0);
    // The length word claims 255 bytes of room; bindery_request cuts that to the 254 that follow
    // the word in a 256-byte buffer.
    reply[0] = 255;
    return reply;
}

struct login {
    std::string name;
    std::string full_name;
};

// Both fields are empty when the user id has no entry. A full name without a comma is kept whole,
// since find then returns npos.
login current_login() {
    passwd* pw = getpwuid(getuid());
    if (pw == nullptr) {
        return {};
    }
    std::string gecos = pw->pw_gecos != nullptr ? pw->pw_gecos : "";
    return {pw->pw_name, gecos.substr(0, gecos.find(','))};
}

TEST(bindery, IdentificationIsTheFullNameOfTheLogin) {
    login me = current_login();
    ASSERT_FALSE(me.name.empty());
    std::string upper = me.name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // For a lower-case login, the upper-case spelling is found through the second, lower-cased
    // lookup.
    for (const std::string& name : {me.name, upper}) {
        auto request = make_request(name, "IDENTIFICATION");
        auto reply = empty_reply();
        ASSERT_EQ(bindery_request(request.data(), reply.data()), 0) << name;
        std::string value(reinterpret_cast<const char*>(&reply[2]), 128);
        EXPECT_EQ(value, me.full_name + std::string(128 - me.full_name.size(), '\0'));
        EXPECT_EQ(reply[130], 0);
        EXPECT_EQ(reply[131], 0);
        // A successful reply is written from offset 2 on, so the caller's length word survives.
        EXPECT_EQ(reply[0], 255);
    }
}

TEST(bindery, UnknownObjectPropertyOrSegmentFails) {
    struct {
        std::vector<std::uint8_t> request;
    } cases[] = {
        {make_request("NO_SUCH_LOGIN_XYZ", "IDENTIFICATION")},
        {make_request(current_login().name, "PASSWORD")},
        {make_request(current_login().name, "IDENTIFICATIONS")},
        {make_request(current_login().name, "IDENTIFICATION", 2)},
        {make_request(current_login().name, "IDENTIFICATION", 1, 2)},
        {make_request("", "IDENTIFICATION")},
        {make_request(std::string("ro\0ot", 5), "IDENTIFICATION")},
    };
    // The name with a NUL inside is built with an explicit length of 5; as a plain C string it
    // would end at "ro".
    for (const auto& c : cases) {
        auto reply = empty_reply();
        EXPECT_NE(bindery_request(c.request.data(), reply.data()), 0);
        EXPECT_EQ(reply, empty_reply()) << "nothing is written on failure";
    }
}

TEST(bindery, LengthsThatDoNotFitAreRefused) {
    const std::string name = current_login().name;
    auto good = make_request(name, "IDENTIFICATION");
    // Only the low byte of the length word is read, which is enough while the length stays below
    // 256.
    const std::size_t exact = 2 + good[0];
    // Each case spoils one byte of a good request. With a length of 24, exact is 26: a length word
    // of 25 needs 27 bytes, and 23 cuts off the property's last letter.
    struct {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        std::size_t size;
    } cases[] = {
        {"length word past the buffer", 0, static_cast<std::uint8_t>(exact - 1), exact},
        {"length word zero", 0, 0, exact},
        {"length word short of the property", 0, static_cast<std::uint8_t>(exact - 3), exact},
        {"name length past the request", 5, 200, exact},
        {"property length past the request", 7 + name.size(), 200, exact},
        {"wrong subfunction", 2, 0x3C, exact},
    };
    for (const auto& c : cases) {
        // Sized exactly, so that a read past the request shows under ASan.
        std::vector<std::uint8_t> request(good.begin(), good.begin() + c.size);
        request[c.offset] = c.value;
        auto reply = empty_reply();
        EXPECT_NE(bindery_request(request.data(), request.size(), reply.data(), reply.size()), 0)
            << c.what;
    }
    std::vector<std::uint8_t> request(good.begin(), good.begin() + exact);
    auto reply = empty_reply();
    EXPECT_EQ(bindery_request(request.data(), request.size(), reply.data(), reply.size()), 0);
    reply = empty_reply();
    reply[0] = 100;  // too little room for the value
    EXPECT_NE(bindery_request(request.data(), request.size(), reply.data(), reply.size()), 0);
    // The value and its flags need 2 + 128 + 2 = 132 bytes, so 131 is one short whatever the
    // length word claims.
    std::vector<std::uint8_t> small(131, 0);
    small[0] = 255;
    EXPECT_NE(bindery_request(request.data(), request.size(), small.data(), small.size()), 0);
}

}  // namespace
}  // namespace platform

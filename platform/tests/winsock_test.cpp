// The host's name resolution: names the resolver knows, and names refused before it is asked.
#include "platform/winsock.h"

#include <gtest/gtest.h>

#include <string>

// The names of this file are its own also where it is compiled in a batch with others.
namespace winsock_test_file {

namespace {

TEST(HostNames, KnownNamesResolveAndMalformedOnesAreRefused)
{
    EXPECT_TRUE(platform::Host_name_known("127.0.0.1"));
    EXPECT_TRUE(platform::Host_name_known("localhost"));
    for (const char* name : {"", "two words", "a;b", "tab\\there", "slash/name"})
        EXPECT_FALSE(platform::Host_name_known(name)) << name;
    EXPECT_FALSE(platform::Host_name_known(nullptr));
    EXPECT_FALSE(platform::Host_name_known(std::string(254, 'a').c_str())) << "longer than a host name may be";
}

}  // namespace

}  // namespace winsock_test_file

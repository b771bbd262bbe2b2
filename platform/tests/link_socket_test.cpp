// The link sockets: frames and their checks, the link folder, stale and live socket files, the
// peer's user id.
#include "platform/link_socket.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// The names of this file are its own also where it is compiled in a batch with others.
namespace link_socket_test_file {

namespace {

// A folder of the test's own, removed when the test program ends.
std::string Temp_dir()
{
    // Holds the folders of all tests in this program. Its destructor runs at normal program exit
    // because the one object is static.
    struct Folders {
        std::vector<std::string> made;
        ~Folders()
        {
            // The form with an error code does not throw on a failed removal; an exception leaving
            // a destructor would end the program.
            std::error_code ignored;
            for (const auto& d : made) std::filesystem::remove_all(d, ignored);
        }
    };
    static Folders folders;
    char tmpl[] = "/tmp/link_socket_test_XXXXXX";
    const char* made = mkdtemp(tmpl);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns a string. The caller gets "" after a failure.
    EXPECT_NE(made, nullptr);
    if (made) folders.made.push_back(made);
    return made ? made : "";
}

// Takes ints so that frame constants, characters and numbers can be mixed in one list without a
// cast at each. Values are cut to their low 8 bits.
std::vector<uint8_t> Raw(std::initializer_list<int> bytes)
{
    std::vector<uint8_t> out;
    for (int b : bytes) out.push_back(uint8_t(b));
    return out;
}

}  // namespace

TEST(LinkFrame, FramesSurviveEncodingWhateverTheirBytesAndHowTheyArriveInPieces)
{
    // 7 is odd, so i * 7 cut to a byte runs through all 256 values before it repeats, and 542
    // bytes cover each of them.
    std::vector<uint8_t> binary(542);
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = uint8_t(i * 7);  // NULs and high bytes
    const Link_frame cases[] = {
        {LINK_FRAME_POKE, 1, "Marovel", binary},
        {LINK_FRAME_POKE, 1, "Percentage", {100}},
        {LINK_FRAME_CONNECT, 0, "QRA 47", Link_encode_connect({"MsgTopic", 38, 0, 0, 0, 0, "QRC_38.12"})},
        {LINK_FRAME_CONNECT_REPLY, 1, "", {}},
        {LINK_FRAME_POKE_REPLY, 0, "", {0x00, 0x80}},
    };
    std::vector<uint8_t> stream;
    // Link_encode appends, so the frames end up back to back in one stream with nothing between
    // them.
    for (const auto& f : cases) ASSERT_TRUE(Link_encode(f, stream));
    // Fed one byte at a time, the reader still cuts the same frames.
    Link_frame_reader reader;
    std::vector<Link_frame> got;
    for (uint8_t b : stream) {
        // Next is asked again after each byte until it has no frame to give, so the last byte of a
        // frame delivers it at once.
        reader.Feed(&b, 1);
        Link_frame f;
        std::string reason;
        while (reader.Next(f, reason) == Link_frame_reader::Result::frame) got.push_back(f);
    }
    // Has to stop the test when it fails, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, cases[i].kind) << i;
        EXPECT_EQ(got[i].format, cases[i].format) << i;
        EXPECT_EQ(got[i].name, cases[i].name) << i;
        EXPECT_EQ(got[i].data, cases[i].data) << i;
    }
    // Nothing may be left over: leftover bytes would be taken for the start of the next frame.
    EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(LinkFrame, OverlongFieldsAreNotEncoded)
{
    std::vector<uint8_t> out;
    // Each field is one byte over its limit while the other one is fine, so both limits are
    // checked separately.
    EXPECT_FALSE(Link_encode({LINK_FRAME_POKE, 1, std::string(LINK_NAME_MAX + 1, 'x'), {}}, out));
    EXPECT_FALSE(Link_encode({LINK_FRAME_POKE, 1, "Marovel", std::vector<uint8_t>(LINK_DATA_MAX + 1)}, out));
    // A refused frame must leave the output untouched, as a half-written one would spoil the
    // frames around it in a shared stream.
    EXPECT_TRUE(out.empty());
}

TEST(LinkFrame, BadFramesAreDroppedAndTheStreamGoesOnUnlessItsLengthCannotBeTrusted)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Link_frame_reader::Result result;
    };
    // A frame starts with its length, low byte first, which counts what follows: kind, format,
    // name length, name, data. In {4, 0, poke, 1, 5, 'M'} four bytes follow, but the name claims 5
    // and only one is there. The first three of them are fixed, so a length under 3 cannot be
    // right.
    const Case cases[] = {
        {"unknown kind", Raw({3, 0, 9, 1, 0}), Link_frame_reader::Result::bad_frame},
        {"kind 0", Raw({3, 0, 0, 1, 0}), Link_frame_reader::Result::bad_frame},
        {"name beyond the frame", Raw({4, 0, LINK_FRAME_POKE, 1, 5, 'M'}), Link_frame_reader::Result::bad_frame},
        {"poke without a name", Raw({4, 0, LINK_FRAME_POKE, 1, 0, 7}), Link_frame_reader::Result::bad_frame},
        {"connect without a name", Raw({3, 0, LINK_FRAME_CONNECT, 0, 0}), Link_frame_reader::Result::bad_frame},
        {"reply of one byte", Raw({4, 0, LINK_FRAME_POKE_REPLY, 0, 0, 1}), Link_frame_reader::Result::bad_frame},
        {"NUL in the name", Raw({5, 0, LINK_FRAME_POKE, 1, 2, 'a', 0}), Link_frame_reader::Result::bad_frame},
        {"length 2", Raw({2, 0, LINK_FRAME_POKE, 1}), Link_frame_reader::Result::broken},
        {"length 0", Raw({0, 0}), Link_frame_reader::Result::broken},
        {"length over the limit", Raw({0xFF, 0xFF, LINK_FRAME_POKE}), Link_frame_reader::Result::broken},
    };
    for (const Case& c : cases) {
        Link_frame_reader reader;
        reader.Feed(c.bytes.data(), c.bytes.size());
        std::vector<uint8_t> good;
        // A good frame follows each bad one. With a believable length the reader can skip to it;
        // with a broken length it cannot know where it begins.
        Link_encode({LINK_FRAME_POKE, 1, "Unit", {1, 2, 3}}, good);
        reader.Feed(good.data(), good.size());
        Link_frame f;
        std::string reason;
        EXPECT_EQ(reader.Next(f, reason), c.result) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        // After broken there is no second call to check, since the rest of the stream has no known
        // frame boundary.
        if (c.result == Link_frame_reader::Result::bad_frame) {
            ASSERT_EQ(reader.Next(f, reason), Link_frame_reader::Result::frame) << c.what;
            EXPECT_EQ(f.name, "Unit") << c.what;
        }
    }
}

TEST(LinkFrame, ConnectRecordsAreCheckedBeforeUse)
{
    // The numbers all differ, so two fields swapped between encoding and decoding would be
    // noticed.
    const auto good = Link_encode_connect({"MsgTopic", 47, 101, 2, 1, 3, "Win_383.77"});
    Link_connect_info info;
    std::string reason;
    ASSERT_TRUE(Link_decode_connect(good, info, reason)) << reason;
    EXPECT_EQ(info.topic, "MsgTopic");
    EXPECT_EQ(info.mode, 47);
    EXPECT_EQ(info.unit, 101);
    EXPECT_EQ(info.talk_to, 2);
    EXPECT_EQ(info.path, 1);
    EXPECT_EQ(info.instance, 3);
    EXPECT_EQ(info.socket_name, "Win_383.77");

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // Everything but the socket name is valid here, so a refusal can only be due to that name.
    auto with_socket = [](const std::string& s) { return Link_encode_connect({"MsgTopic", 38, 0, 0, 0, 0, s}); };
    // The record still announces the full length of the socket name, but its last byte is gone.
    auto cut = good;
    cut.pop_back();
    auto longer = good;
    longer.push_back('x');
    auto mode = good;
    // Byte 0 holds the length of the topic and bytes 1 to 8 hold "MsgTopic", so the mode is found
    // at index 9. There 47 becomes 12, which is not an accepted mode.
    mode[1 + 8] = 12;
    const Case cases[] = {
        {"empty", {}},
        {"topic longer than the record", Raw({9, 'M', 's', 'g'})},
        {"socket name cut short", cut},
        {"bytes after the socket name", longer},
        {"unknown mode", mode},
        {"path in the socket name", with_socket("../x")},
        {"slash in the socket name", with_socket("a/b")},
        {"dot-dot socket name", with_socket("..")},
    };
    // A socket name comes from the other side and names a file in the link folder, so one that
    // could lead out of that folder is turned down while decoding.
    for (const Case& c : cases) EXPECT_FALSE(Link_decode_connect(c.data, info, reason)) << c.what;
}

TEST(LinkFolder, IsMadePrivateAndRefusedWhenItIsNoFolder)
{
    const std::string base = Temp_dir();
    const char* old = std::getenv("WIN38_RUNTIME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old serves only to
    // tell whether the variable was set.
    const std::string keep = old ? old : "";
    std::string reason;

    setenv("WIN38_RUNTIME", (base + "/made").c_str(), 1);
    EXPECT_EQ(Link_runtime_dir(reason), base + "/made");
    struct stat st {};
    ASSERT_EQ(stat((base + "/made").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_EQ(mkdir((base + "/wide").c_str(), 0755), 0);
    // The mode given to mkdir is reduced by the mask; chmod sets exactly 0777, whatever the mask
    // is.
    chmod((base + "/wide").c_str(), 0777);
    setenv("WIN38_RUNTIME", (base + "/wide/").c_str(), 1);
    // An existing folder of the same user is narrowed to 0700 instead of refused, and the closing
    // slash is dropped from the result.
    EXPECT_EQ(Link_runtime_dir(reason), base + "/wide");
    ASSERT_EQ(stat((base + "/wide").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    FILE* f = std::fopen((base + "/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    setenv("WIN38_RUNTIME", (base + "/file").c_str(), 1);
    EXPECT_EQ(Link_runtime_dir(reason), "");
    EXPECT_NE(reason.find("no folder"), std::string::npos) << reason;

    // Only root can give a folder to another user, so this part is passed over for everybody else.
    // The folder has mode 0700 already, which leaves the owner as the one reason to refuse it.
    if (geteuid() == 0) {
        ASSERT_EQ(mkdir((base + "/theirs").c_str(), 0700), 0);
        ASSERT_EQ(chown((base + "/theirs").c_str(), 65534, 65534), 0);
        setenv("WIN38_RUNTIME", (base + "/theirs").c_str(), 1);
        EXPECT_EQ(Link_runtime_dir(reason), "");
        EXPECT_NE(reason.find("another user"), std::string::npos) << reason;
    }
    // An unset variable is unset again and not set to "", which the code under test could treat
    // differently.
    old ? (void)setenv("WIN38_RUNTIME", keep.c_str(), 1) : (void)unsetenv("WIN38_RUNTIME");
}

TEST(LinkSocket, TheLinkFolderBelongsToOneSessionAndASiteHasItsOwn)
{
    const std::string base = Temp_dir();
    const char* saved[3] = {std::getenv("WIN38_RUNTIME"), std::getenv("XDG_RUNTIME_DIR"), std::getenv("WIN38_SITE")};
    // The values are copied before the first change to the environment; the pointers in saved are
    // later used only as flags.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    std::string reason;

    // Without a runtime folder of the login session: the temporary folder, one per session.
    unsetenv("WIN38_RUNTIME");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("WIN38_SITE");
    // Built from the user id and the session id, so two login sessions of one user get different
    // folders.
    const std::string session = "/tmp/win38-" + std::to_string(geteuid()) + "-s" + std::to_string(getsid(0));
    EXPECT_EQ(Link_runtime_dir(reason), session) << reason;
    EXPECT_NE(Link_runtime_dir(reason), "/tmp/win38-" + std::to_string(geteuid()));

    // A site has its own subfolder of the session's folder; two sites never share one.
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    setenv("WIN38_SITE", "north", 1);
    EXPECT_EQ(Link_runtime_dir(reason), base + "/win38/site-north") << reason;
    struct stat st {};
    ASSERT_EQ(stat((base + "/win38/site-north").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    setenv("WIN38_SITE", "south_2", 1);
    EXPECT_EQ(Link_runtime_dir(reason), base + "/win38/site-south_2");
    // WIN38_RUNTIME goes before XDG_RUNTIME_DIR, which is still set here. It is used as given,
    // without the "win38" level, but the site's subfolder is added to it as well.
    setenv("WIN38_RUNTIME", (base + "/forced").c_str(), 1);
    EXPECT_EQ(Link_runtime_dir(reason), base + "/forced/site-south_2");
    // The first three contain a dot, a space or a slash. The last has nothing but digits and is 33
    // characters long.
    for (const char* bad : {"../up", "a b", "x/y", "123456789012345678901234567890123"}) {
        setenv("WIN38_SITE", bad, 1);
        EXPECT_EQ(Link_runtime_dir(reason), "") << bad;
        EXPECT_NE(reason.find("is no site name"), std::string::npos) << reason;
    }

    // rmdir removes only an empty folder, so the real folder of this session stays if a running
    // program has a socket in it.
    rmdir(session.c_str());
    const char* names[3] = {"WIN38_RUNTIME", "XDG_RUNTIME_DIR", "WIN38_SITE"};
    for (int i = 0; i < 3; ++i) saved[i] ? (void)setenv(names[i], keep[i].c_str(), 1) : (void)unsetenv(names[i]);
}

TEST(LinkSocket, NamesBecomeSafeFileNames)
{
    // Spaces and slashes become "_", so "../x" turns into the single name ".._x". A bare ".."
    // contains neither and would still mean the parent folder, so it gets a "_" in front; an empty
    // name becomes "_".
    const std::pair<const char*, const char*> cases[] = {
        {"QRA 47", "QRA_47"}, {"Win 383", "Win_383"}, {"RLM Topic", "RLM_Topic"},
        {"../x", ".._x"},     {"a/b", "a_b"},         {"..", "_.."},
        {"", "_"},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(Link_socket_file(name), file) << name;
    // The address of a Unix socket has a small fixed size, 108 bytes on Linux. A longer path gives
    // "" and is not cut, since a cut name could belong to another socket.
    EXPECT_EQ(Link_socket_path("/tmp", std::string(200, 'x')), "");
}

TEST(LinkSocket, AStaleSocketIsReplacedButALiveOneOrAPlainFileIsNot)
{
    const std::string dir = Temp_dir();
    const std::string path = dir + "/QRC_38.1";
    std::string reason;

    // A socket file left by a program that ended: nobody accepts on it.
    const int dead = Link_listen(path, reason);
    ASSERT_GE(dead, 0) << reason;
    // Closing the descriptor does not remove the file of a Unix socket, which is just what a
    // program that ended leaves behind.
    close(dead);
    EXPECT_FALSE(Link_socket_alive(path));
    const int fresh = Link_listen(path, reason);
    ASSERT_GE(fresh, 0) << reason;
    EXPECT_TRUE(Link_socket_alive(path));

    // A live one stays with its owner.
    EXPECT_EQ(Link_listen(path, reason), -1);
    EXPECT_NE(reason.find("running program"), std::string::npos) << reason;
    EXPECT_TRUE(Link_socket_alive(path));

    FILE* f = std::fopen((dir + "/plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(Link_listen(dir + "/plain", reason), -1);
    EXPECT_NE(reason.find("no socket"), std::string::npos) << reason;

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The plain file made above is in the same folder and must not be listed.
    const auto listed = Link_list_sockets(dir);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], "QRC_38.1");
    close(fresh);
}

TEST(LinkSocket, FramesCrossARealConnection)
{
    const std::string dir = Temp_dir();
    std::string reason;
    const int server = Link_listen(dir + "/s", reason);
    ASSERT_GE(server, 0) << reason;
    // The kernel completes the connection while it waits in the server's queue, so one thread can
    // connect first and accept afterwards.
    const int client = Link_connect(dir + "/s", reason);
    ASSERT_GE(client, 0) << reason;
    ASSERT_TRUE(Link_wait_readable(server, 1000));
    const int accepted = Link_accept(server, reason);
    ASSERT_GE(accepted, 0) << reason;
    std::vector<uint8_t> bytes;
    Link_encode({LINK_FRAME_POKE, 1, "Marovel", {0, 1, 2, 0xFF}}, bytes);
    ASSERT_TRUE(Link_write_all(client, bytes.data(), bytes.size()));
    Link_frame_reader reader;
    Link_frame f;
    // A read may bring less than a whole frame, so reading goes on until one is complete. The time
    // limit on each wait makes a lost frame fail the test instead of hanging it.
    while (reader.Next(f, reason) != Link_frame_reader::Result::frame) {
        ASSERT_TRUE(Link_wait_readable(accepted, 1000));
        ASSERT_GT(Link_read_into(accepted, reader), 0);
    }
    EXPECT_EQ(f.data, Raw({0, 1, 2, 0xFF}));
    close(client);
    // A closed peer also counts as readable; the read then gives 0 where a running connection gave
    // more than 0.
    ASSERT_TRUE(Link_wait_readable(accepted, 1000));
    EXPECT_EQ(Link_read_into(accepted, reader), 0);  // end of stream
    close(accepted);
    close(server);
}

TEST(LinkSocket, ConnectionsOfAnotherUserAreRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run a child under another user id";
    const std::string dir = Temp_dir();
    chmod(dir.c_str(), 0777);  // so that the other user can reach the socket at all
    std::string reason;
    const int server = Link_listen(dir + "/s", reason);
    ASSERT_GE(server, 0) << reason;
    // Without this the file's own mode would keep the other user out, and the check of the peer's
    // user id would not be reached.
    chmod((dir + "/s").c_str(), 0777);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Exit code 2 keeps this failure apart from a connection that was wrongly
        // kept, which gives 1.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        std::string r;
        const int fd = Link_connect(dir + "/s", r);  // the server is root's: refused here too
        // _exit skips the destructors of static objects. With a normal exit the child would run
        // the cleanup of Temp_dir and try to remove the folder the parent still uses.
        _exit(fd < 0 ? 0 : 1);
    }
    // The connection stays in the server's queue even if the child has closed its end by now, so
    // the order in which the two processes run does not matter.
    ASSERT_TRUE(Link_wait_readable(server, 5000));
    EXPECT_EQ(Link_accept(server, reason), -2);
    EXPECT_NE(reason.find("another user"), std::string::npos) << reason;
    int status = 0;
    // Collects the child so that no zombie remains. The exit code has a meaning only if the child
    // ended by itself, hence the check of WIFEXITED before it.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(server);
}

}  // namespace link_socket_test_file

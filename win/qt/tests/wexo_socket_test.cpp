// The desktop ends of the field-reference editor link and of the clipboard: an editor of the
// same user connects to the instance's socket, its records reach the firmware, answers come
// back to a waiting sender, a malformed frame closes the connection, and the clipboard holds
// Unicode text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "win/firmware_port.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/qt/wexo_socket.h"
#include "win/wexo_port.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace wexo_socket_test_file {

namespace {

// Runs the event loop until done() holds or five seconds have passed. processEvents returns at
// once when nothing is pending, so the wait is measured in time, not in passes.
template <typename Pred>
bool Serve_until(Pred done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

QByteArray Frame(uint8_t type, uint32_t word, const QByteArray& data = {})
{
    QByteArray f(1, char(type));
    for (int i = 0; i < 4; ++i) f.append(char(word >> (8 * i)));
    if (type == 1) {
        const uint32_t n = uint32_t(data.size());
        for (int i = 0; i < 4; ++i) f.append(char(n >> (8 * i)));
        f.append(data);
    }
    return f;
}

class WexoSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/wexo_socket_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("WIN38_RUNTIME", dir_.c_str(), 1);
        Qt_test_app();
        Shell_services s{};
        Install_wexo_services(&s);
        Install_shell_services(s);
        ASSERT_FALSE(Wexo_socket_path().empty());
        bLiveTracking = 0;
    }
    void TearDown() override
    {
        Close_wexo_socket();
        Reset_shell_services();
        unsetenv("WIN38_RUNTIME");
        std::filesystem::remove_all(dir_);
        bLiveTracking = 0;
    }
    std::string dir_;
};

TEST_F(WexoSocket, EditorRecordsArriveAndAnswersReturn)
{
    EXPECT_FALSE(Shell().wexo_present());
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(Wexo_socket_path()));
    ASSERT_TRUE(client.waitForConnected(2000));
    ASSERT_TRUE(Serve_until([] { return Shell().wexo_present(); }));

    client.write(Frame(1, 1u << 16 | 21));
    client.flush();
    EXPECT_TRUE(Serve_until([] { return bLiveTracking == 1; }));

    // The editor's answer is waiting when the program sends its record.
    client.write(Frame(2, 7));
    client.flush();
    client.waitForBytesWritten(1000);
    const uint8_t item[4] = {0xF0, 0x15, 'v', 0};
    EXPECT_EQ(Shell().wexo_record(141, item, 4), 7u);
    ASSERT_TRUE(client.waitForReadyRead(2000));
    const QByteArray got = client.readAll();
    ASSERT_EQ(got.size(), 13);
    EXPECT_EQ(uint8_t(got[0]), 1);
    EXPECT_EQ(uint8_t(got[1]), 141);
    EXPECT_EQ(uint8_t(got[5]), 4);

    // A frame of no known type closes the link.
    client.write(QByteArray(1, char(9)));
    client.flush();
    EXPECT_TRUE(Serve_until([] { return !Shell().wexo_present(); }));
    EXPECT_EQ(bLiveTracking, 0);
    EXPECT_EQ(Shell().wexo_record(141, item, 4), 0u);
}

TEST_F(WexoSocket, ClipboardHoldsUnicodeText)
{
    const char16_t text[] = u"A\u00C4\u03A9\u3042";
    ASSERT_TRUE(Shell().put_clipboard_text(reinterpret_cast<const uint16_t*>(text), 4));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(text, 4));
    uint16_t out[8] = {};
    EXPECT_EQ(Shell().get_clipboard_text(out, 3), 3);
    EXPECT_EQ(out[2], 0x03A9);
}

}  // namespace

}  // namespace wexo_socket_test_file

// The desktop ends of the field-reference editor link and of the clipboard (see the header).
#include "win/qt/wexo_socket.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeData>
#include <QTimer>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/link_socket.h"
#include "win/firmware_port.h"
#include "win/wexo_port.h"

namespace {

// Links one editor process over a local socket, and the clipboard, to the shell's services table.
// Install_wexo_services opens the socket, On_connection admits a peer, and received bytes gather
// in the shared inbox, which Serve_inbox cuts into frames. Record sends a frame and then serves
// the same inbox while it waits, so the answer reaches it through answer_ready and answer_value.
// The state is file-wide and has no lock, so calls belong on the event loop's thread.
uint32_t get_u32le(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put_u32le(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

constexpr uint8_t FRAME_RECORD = 1;
constexpr uint8_t FRAME_ANSWER = 2;
constexpr uint32_t RECORD_MAX = 1u << 20;  // the largest record the editor may send
constexpr int ANSWER_WAIT_MS = 2000;

QLocalServer* server = nullptr;
QLocalSocket* editor = nullptr;
// Bytes not yet served; it starts at a frame boundary and may end in the middle of a frame.
QByteArray inbox;
std::string socket_path;
bool answer_ready = false;
uint32_t answer_value = 0;

void Drop_editor(const char* why)
{
    if (why) PcPrintf("ERROR: field-reference editor link: %s\n", why);
    if (editor) {
        // Signals are cut first because abort() can emit disconnected, whose handler calls
        // Drop_editor again.
        editor->disconnect();
        editor->abort();
        // Deletion waits for the event loop, as this can run inside a signal of the same socket.
        editor->deleteLater();
        editor = nullptr;
    }
    inbox.clear();
    bLiveTracking = 0;
}

// Takes every whole frame out of the inbox: answers are kept for the waiting sender, records
// go to the firmware (an export request after the current event).
void Serve_inbox()
{
    for (;;) {
        if (inbox.isEmpty()) return;
        const auto* b = reinterpret_cast<const uint8_t*>(inbox.constData());
        const qsizetype have = inbox.size();
        if (b[0] == FRAME_ANSWER) {
            if (have < 5) return;
            answer_value = get_u32le(b + 1);
            answer_ready = true;
            inbox.remove(0, 5);
            continue;
        }
        if (b[0] != FRAME_RECORD) {
            Drop_editor("unknown frame type");
            return;
        }
        if (have < 9) return;
        const uint32_t word = get_u32le(b + 1);
        const uint32_t count = get_u32le(b + 5);
        // Checked before the sum below: 9 + count is 32-bit, and a count of 0xFFFFFFFF would wrap
        // to 8 and pass for a whole frame.
        if (count > RECORD_MAX) {
            Drop_editor("record too long");
            return;
        }
        if (have < qsizetype(9 + count)) return;
        std::vector<uint8_t> data(b + 9, b + 9 + count);
        // The frame leaves the inbox before it is handed on, because a Record call made meanwhile
        // serves the inbox again; data is a copy for the same reason.
        inbox.remove(0, qsizetype(9 + count));
        if ((word & 0xFFFF) == 1) {
            QTimer::singleShot(0, [] { Init_wexo(); });
            continue;
        }
        Wexo_receive(word, data.data(), count);
        if (!editor) return;
    }
}

void On_connection()
{
    while (QLocalSocket* s = server->nextPendingConnection()) {
        // While an editor is connected, a further one is turned away without a message.
        if (editor || !platform::Link_peer_is_same_user(int(s->socketDescriptor()))) {
            if (!editor) PcPrintf("ERROR: field-reference editor link: a peer of another user was refused\n");
            s->abort();
            s->deleteLater();
            continue;
        }
        editor = s;
        inbox.clear();
        QObject::connect(s, &QLocalSocket::readyRead, [] {
            if (!editor) return;
            inbox.append(editor->readAll());
            Serve_inbox();
        });
        QObject::connect(s, &QLocalSocket::disconnected, [] { Drop_editor(nullptr); });
    }
}

bool Present() { return editor != nullptr && editor->state() == QLocalSocket::ConnectedState; }

uint32_t Record(uint32_t word, const void* data, uint32_t count)
{
    if (!Present()) return 0;
    QByteArray frame(9, 0);
    auto* h = reinterpret_cast<uint8_t*>(frame.data());
    h[0] = FRAME_RECORD;
    put_u32le(h + 1, word);
    put_u32le(h + 5, count);
    if (count) frame.append(static_cast<const char*>(data), qsizetype(count));
    // Forgets an answer served earlier; one still unread in the socket counts for this record.
    answer_ready = false;
    editor->write(frame);
    editor->flush();
    QElapsedTimer clock;
    clock.start();
    while (Present() && !answer_ready && clock.elapsed() < ANSWER_WAIT_MS) {
        if (editor->waitForBytesWritten(10) || editor->waitForReadyRead(10)) {
            inbox.append(editor->readAll());
            Serve_inbox();
        }
    }
    // 0 also stands for a timeout or a lost link.
    return answer_ready ? answer_value : 0;
}

bool Put_clipboard(const uint16_t* text, int count)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || count < 0) return false;
    c->setText(QString::fromUtf16(reinterpret_cast<const char16_t*>(text), count));
    return true;
}

// Copies at most max 16-bit units and no terminator; a longer text is cut. -1 means no text.
int Get_clipboard(uint16_t* out, int max)
{
    QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    if (!m || !m->hasText()) return -1;
    const QString text = c->text();
    const int n = int(std::min<qsizetype>(text.size(), max));
    std::memcpy(out, text.utf16(), size_t(n) * sizeof(uint16_t));
    return n;
}

}  // namespace

void Install_wexo_services(Shell_services* services)
{
    services->put_clipboard_text = Put_clipboard;
    services->get_clipboard_text = Get_clipboard;
    services->wexo_present = Present;
    services->wexo_record = Record;
    // A second call fills the table again but keeps the open socket.
    if (server) return;
    std::string reason;
    const std::string dir = platform::Link_runtime_dir(reason);
    if (dir.empty()) {
        PcPrintf("ERROR: field-reference editor link: %s\n", reason.c_str());
        return;
    }
    const std::string path = platform::Link_socket_path(dir, "wexo-" + std::to_string(getpid()));
    if (path.empty()) return;
    // A socket file left under the same process number would make listen() fail.
    QLocalServer::removeServer(QString::fromStdString(path));
    server = new QLocalServer();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(QString::fromStdString(path))) {
        PcPrintf("ERROR: field-reference editor link: cannot listen on %s\n", path.c_str());
        delete server;
        server = nullptr;
        return;
    }
    socket_path = path;
    QObject::connect(server, &QLocalServer::newConnection, On_connection);
}

std::string Wexo_socket_path() { return socket_path; }

void Close_wexo_socket()
{
    // The server owns its sockets as children, so the editor goes first or its pointer would
    // dangle.
    Drop_editor(nullptr);
    if (server) {
        server->close();
        delete server;
        server = nullptr;
    }
    socket_path.clear();
}

// Task messages: the 544-byte buffer every task receives, its header accessors, the buffer
// pools with their statistics, the message trace, the key post to the user interface, the
// pointer ring of the link queues and the interrupt nesting counter.
//
// The header is a wire format (it travels between units), so the buffer is a byte array and
// every field is read and written through an accessor, in the host's byte order (little-endian).
#pragma once

#include <cstdint>

#include "kernel/bytes.h"

inline constexpr int TASK_MSG_SIZE = 544;
inline constexpr int TASK_MSG_HEADER = 16;
inline constexpr int TASK_MSG_MAX_PAYLOAD = 528;

struct task_msg {
    uint8_t bytes[TASK_MSG_SIZE];
};
static_assert(sizeof(task_msg) == TASK_MSG_SIZE);

// Message kinds.
enum : uint16_t {
    MSG_KIND_DATA = 0,
    MSG_KIND_ALARM = 1,
    MSG_KIND_TIMER = 2,
    MSG_KIND_KEY = 3,
    MSG_KIND_DISCARD = 5,  // a request buffer a send function discards unsent
    MSG_KIND_START = 7,
};

// Command/return code of a message returned undelivered.
inline constexpr uint8_t MSG_RC_NO_RECEIVER = 0x50;

// Header offsets.
enum : int {
    MSG_OFS_KIND = 0,
    MSG_OFS_KEY = 2,
    MSG_OFS_CODE = 4,
    MSG_OFS_TIMER_ID = 4,  // kind 2: 32-bit timer id over code and source
    MSG_OFS_SRC = 6,
    MSG_OFS_DST = 8,
    MSG_OFS_SUBADDR = 10,
    MSG_OFS_SEQ = 11,
    MSG_OFS_FLAGS = 12,
    MSG_OFS_RC = 13,
    MSG_OFS_LEN = 14,
    MSG_OFS_PAYLOAD = 16,
};

inline uint16_t Msg_kind(const task_msg* m) { return get_u16le(m->bytes + MSG_OFS_KIND); }
inline void Msg_set_kind(task_msg* m, uint16_t v) { put_u16le(m->bytes + MSG_OFS_KIND, v); }
inline uint16_t Msg_key(const task_msg* m) { return get_u16le(m->bytes + MSG_OFS_KEY); }
inline void Msg_set_key(task_msg* m, uint16_t v) { put_u16le(m->bytes + MSG_OFS_KEY, v); }
inline uint16_t Msg_code(const task_msg* m) { return get_u16le(m->bytes + MSG_OFS_CODE); }
inline void Msg_set_code(task_msg* m, uint16_t v) { put_u16le(m->bytes + MSG_OFS_CODE, v); }
inline uint32_t Msg_timer_id(const task_msg* m) { return get_u32le(m->bytes + MSG_OFS_TIMER_ID); }
inline void Msg_set_timer_id(task_msg* m, uint32_t v) { put_u32le(m->bytes + MSG_OFS_TIMER_ID, v); }
inline uint16_t Msg_src(const task_msg* m) { return get_u16le(m->bytes + MSG_OFS_SRC); }
inline void Msg_set_src(task_msg* m, uint16_t v) { put_u16le(m->bytes + MSG_OFS_SRC, v); }
inline uint16_t Msg_dst(const task_msg* m) { return get_u16le(m->bytes + MSG_OFS_DST); }
inline void Msg_set_dst(task_msg* m, uint16_t v) { put_u16le(m->bytes + MSG_OFS_DST, v); }
inline uint8_t Msg_subaddr(const task_msg* m) { return m->bytes[MSG_OFS_SUBADDR]; }
inline void Msg_set_subaddr(task_msg* m, uint8_t v) { m->bytes[MSG_OFS_SUBADDR] = v; }
inline uint8_t Msg_seq(const task_msg* m) { return m->bytes[MSG_OFS_SEQ]; }
inline void Msg_set_seq(task_msg* m, uint8_t v) { m->bytes[MSG_OFS_SEQ] = v; }
inline uint8_t Msg_flags(const task_msg* m) { return m->bytes[MSG_OFS_FLAGS]; }
inline void Msg_set_flags(task_msg* m, uint8_t v) { m->bytes[MSG_OFS_FLAGS] = v; }
// Link class: bits 7-6 of the flags; mailbox priority: bits 1-0.
inline uint8_t Msg_link_class(const task_msg* m) { return uint8_t(m->bytes[MSG_OFS_FLAGS] >> 6); }
inline void Msg_set_link_class(task_msg* m, uint8_t c)
{
    m->bytes[MSG_OFS_FLAGS] = uint8_t((m->bytes[MSG_OFS_FLAGS] & 0x3F) | ((c & 3) << 6));
}
inline uint8_t Msg_priority(const task_msg* m) { return uint8_t(m->bytes[MSG_OFS_FLAGS] & 3); }
inline void Msg_set_priority(task_msg* m, uint8_t p)
{
    m->bytes[MSG_OFS_FLAGS] = uint8_t((m->bytes[MSG_OFS_FLAGS] & 0xFC) | (p & 3));
}
inline uint8_t Msg_rc(const task_msg* m) { return m->bytes[MSG_OFS_RC]; }
inline void Msg_set_rc(task_msg* m, uint8_t v) { m->bytes[MSG_OFS_RC] = v; }
inline uint16_t Msg_len(const task_msg* m) { return get_u16le(m->bytes + MSG_OFS_LEN); }
inline void Msg_set_len(task_msg* m, uint16_t v) { put_u16le(m->bytes + MSG_OFS_LEN, v); }
inline uint8_t* Msg_payload(task_msg* m) { return m->bytes + MSG_OFS_PAYLOAD; }
inline const uint8_t* Msg_payload(const task_msg* m) { return m->bytes + MSG_OFS_PAYLOAD; }

// Pool handle words, passed to the allocator and otherwise unused.
extern int32_t buffer1, buffer2, buffer3, buffer4, buffer5;

// Takes a buffer from pool 0..4; 1 with a fresh buffer in *out, 0 when none could be taken.
int Get_buffer(int pool, task_msg** out);
// Frees a buffer on behalf of the releasing task; 0, or -55 for an empty pointer.
int Release_buffer(task_msg* msg, int task_id);
// The allocator under the two above: 0, or 8 when no memory is left; 0 or -55.
int Alloc_message_buffer(int32_t pool_handle, task_msg** out);
int Free_message_buffer(task_msg* msg);
// Test hook: while installed, every buffer allocation first asks it and fails (as if memory
// were exhausted) when it answers true. Empty restores normal allocation.
void Set_buffer_alloc_fail_hook(bool (*fails)());

void Trace_task_message(const task_msg* msg, int task_id);
void Count_timer_message(const task_msg* msg, int task_id);
void Count_passed_message(int task_id);
void Mark_task_running(int task_id);
void Init_buffer_statistics();
void Accumulate_buffer_statistics();

// Posts a keypad key to the user-interface task; the ajsend result, or 0 with no key buffer.
int Post_to_mmi(uint8_t key);

// Pointer ring of the link queues: 0 on success, -1 on failure (corrupt header, full, empty).
struct msg_ring {
    int32_t kind;      // must be 4 (pointer)
    int32_t capacity;  // 1..500
    int32_t tail;      // last element put, -1 when empty
    int32_t head;      // next element to take, -1 when empty
    void** elements;   // capacity pointers, owned by the caller
};
int Ring_init(msg_ring* ring, int32_t kind, int32_t capacity);
int Ring_get(msg_ring* ring, void** out);
int Ring_put(msg_ring* ring, void* element);
int Ring_put_front(msg_ring* ring, void* element);

extern int32_t disabled_interrupt_level;
void Disable_interrupts();
// An Enable without its Disable is logged and leaves the level at 0.
void Enable_interrupts();

// Diagnostic stop with a message box on the LCD; flag 0 does nothing. Called by nothing in
// the desktop edition; until the LCD message box exists it logs that it is not available.
void Show_pause_box(int flag);

// Test access to the plain counters that always count.
extern uint32_t dbg_buff_get_buffer_ok, dbg_buff_get_buffer_bad;
extern uint32_t dbg_buff_ajbfre_new_ok, dbg_buff_ajbfre_new_bad;

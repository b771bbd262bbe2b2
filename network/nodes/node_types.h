// The node types of the field network: one descriptor per type (0 to 16) with its name, the
// message code of its requests, the parameters that mirror its objects, the point-reference
// parameter of its node address, and for the types whose objects are read and written by index
// the object list and the configuration-message plan.
//
// An object descriptor names its wire form (the kernel's object encoder, Append_octl, builds and
// sizes records from it) and, for a download, the parameter (with a further index) that holds
// the value to send and how that value is read from it. Object i of a type is mirrored by
// parameter first_pnum + i (value replies are unpacked into it).
#pragma once

#include <cstdint>

// Wire types of an object's value: 0 to 6 are the storage types (byte, 16-bit, float, signed
// 16-bit, 32-bit, text, raw); 16 and 17 further 16-bit forms; 18 a temperature sent in Celsius
// from a Fahrenheit value, 19 a temperature difference likewise (both 16-bit on the wire).
enum : uint8_t {
    OCTL_WIRE_BYTE = 0,
    OCTL_WIRE_WORD = 1,
    OCTL_WIRE_FLOAT = 2,
    OCTL_WIRE_SWORD = 3,
    OCTL_WIRE_LONG = 4,
    OCTL_WIRE_TEXT = 5,
    OCTL_WIRE_RAW = 6,
    OCTL_WIRE_WORD_A = 16,
    OCTL_WIRE_WORD_B = 17,
    OCTL_WIRE_TEMP_C = 18,
    OCTL_WIRE_DIFF_C = 19,
    OCTL_WIRE_NONE = 0xFF,  // no parameter behind the object
};

// Element types: how a download reads an object's value from its parameter.
enum : uint8_t {
    OCTL_ELEM_BYTE = 0,
    OCTL_ELEM_U16 = 1,
    OCTL_ELEM_FLOAT = 2,
    OCTL_ELEM_S16 = 3,
    OCTL_ELEM_S32 = 4,
    OCTL_ELEM_TEXT = 5,
    OCTL_ELEM_RECORD = 6,  // the parameter's raw bytes
};

struct octl_object {
    uint16_t pnum;      // parameter whose size a text or raw object takes; 0: first_pnum + index
    uint8_t id[2];      // object id on the wire: id[0], or both bytes for node type 10
    uint16_t scale;     // the divisor: a value is multiplied by it on the wire when above 1
    uint8_t wire_type;  // OCTL_WIRE_*
    uint16_t src_pnum = 0;   // download: parameter that holds the value (0: not downloaded)
    uint8_t src_index = 0;   // download: a further index of src_pnum (0: none)
    uint8_t elem = 0;        // download: OCTL_ELEM_*
};

inline constexpr int PLAN_ROW = 8;  // object indexes per configuration message

struct node_type_rec {
    uint16_t name_phrase;       // phrase of the type's name (progress texts)
    uint16_t addr_pnum;         // point-reference parameter of an element's node (0: none)
    uint16_t code;              // message code of the type's requests
    uint16_t first_data_pnum;   // parameters that mirror the node's data
    uint16_t last_data_pnum;
    const octl_object* objects; // none for types without object access
    uint16_t object_count;
    uint16_t first_pnum;        // parameter of object 0
    const uint16_t (*plan)[PLAN_ROW] = nullptr;  // configuration messages; 0xFFFF fills a row
    uint8_t message_count = 0;
};

inline constexpr int NODE_TYPE_COUNT = 17;
inline constexpr int NODE_TYPE_QRC52X = 4;
inline constexpr int NODE_TYPE_RTC = 5;
inline constexpr int NODE_TYPE_METER = 6;
inline constexpr int NODE_TYPE_VFX = 8;
inline constexpr int NODE_TYPE_QMC = 10;
inline constexpr int NODE_TYPE_BRVN = 11;
inline constexpr int NODE_TYPE_CT = 12;
inline constexpr int NODE_TYPE_JQV = 13;
inline constexpr int NODE_TYPE_CARRIER = 15;
inline constexpr int NODE_TYPE_GENERIC = 16;

// Tests may point a type at their own object list and restore it afterwards.
extern node_type_rec node_type_desc[NODE_TYPE_COUNT];

// The descriptor of node type t with its object list ready; nullptr for a type outside 0-16.
const node_type_rec* Node_type(int t);

// The node-type descriptors of the field network, in the least form the kernel's object-control
// records need until the device-network layer brings the full table.
//
// One record per node type (0 to 16): the function code of its requests, the parameters that
// mirror its objects and, for the types whose objects are written by number, the object list.
// Here only the case controllers (type 4) and the rooftop units (type 5) have an object list;
// it is derived once from the catalogue: object n is parameter first_pnum + n, with the id n,
// no scale and the wire form of the parameter's storage type. The full table, with its own
// ids, scales and temperature forms, replaces this file.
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

struct octl_object {
    uint16_t pnum;      // parameter of the value; 0: first_pnum + object index
    uint8_t id[2];      // object id on the wire: id[0], or both bytes for node type 10
    uint16_t scale;     // multiplies the value when above 1
    uint8_t wire_type;  // OCTL_WIRE_*
};

struct node_type_rec {
    uint16_t name_phrase;       // phrase of the node kind's name (0: none yet)
    uint16_t addr_pnum;         // point-reference parameter of the node's address (0: none yet)
    uint16_t code;              // function code of the type's requests
    uint16_t first_data_pnum;   // parameters that mirror the node's data
    uint16_t last_data_pnum;
    const octl_object* objects; // none for types without object access
    uint16_t object_count;
    uint16_t first_pnum;        // parameter of object 0
};

constexpr int NODE_TYPE_COUNT = 17;
constexpr int NODE_TYPE_QRC52X = 4;
constexpr int NODE_TYPE_RTC = 5;
constexpr int NODE_TYPE_QMC = 10;

// Tests may point a type at their own object list and restore it afterwards.
extern node_type_rec node_type_desc[NODE_TYPE_COUNT];

// The descriptor of node type t with its object list ready; nullptr for a type outside 0-16.
const node_type_rec* Node_type(int t);

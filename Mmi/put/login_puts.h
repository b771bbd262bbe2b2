// User login and access: the code and account entered on the authorization screens, the
// login check, the log-out to view only, the account lists and the supervisor-only lines.
#pragma once

#include <cstdint>

// [0] the code entered on the line with item offset 1, [1] the account on the line with item
// offset 2. They keep their values between entries, so the lines can be filled in either order.
extern int32_t auth_code_entered[2];

// The login notification a gateway sends to its controller: function code 828, sub-code 1.
inline constexpr uint16_t LOGIN_NOTIFY_CODE = 828;
inline constexpr int LOGIN_NOTIFY_SIZE = 14;
// Fills the 14-byte payload of the notification for a connection and login word (host order;
// the link layer turns the words into network order).
void Build_login_notification(uint8_t* payload, int connection, int login_word);

// What the parts below the user interface may cause on it: redraw the screen shown, write the
// message line, open a message box, note an action in the audit trail, reopen the dialog that
// a unit reports, pass reloaded phrases to the screen editor. The database hooks, the links,
// the history, the control and the phrase-file reader reach the display only through this
// table, so they never include the user interface's engine. The user interface supplies it
// (Mmi/ui_effects.cpp), as it supplies the start's (kernel/start_ui.h).
#pragma once

#include <cstdint>

// Redraw levels of the screen shown, lowest first.
inline constexpr uint8_t REFRESH_NONE = 0;
inline constexpr uint8_t REFRESH_TITLE = 1;    // title line, and the fields of a U screen
inline constexpr uint8_t REFRESH_EDIT = 2;     // the fields without clearing
inline constexpr uint8_t REFRESH_ALL = 3;      // all fields
inline constexpr uint8_t REFRESH_CLEAR = 4;    // clear and redraw; rebuild unless a field is edited
inline constexpr uint8_t REFRESH_REBUILD = 5;  // rebuild the screen

struct ui_effects_table {
    // The screen id shown (0 before the first screen), and whether dialog screen id is open.
    uint16_t (*shown_screen)();
    bool (*dialog_open)(uint16_t id);
    // Whether the screen of group x 10000 + number is the one shown.
    bool (*showing)(int group, int number);
    // The key (group x 10000 + number) of screen id; 0 when no screen holds the id.
    int32_t (*screen_key)(uint16_t id);
    // Leaves the screen shown for the start screen (the menu of the access level logged in).
    void (*start_screen)();
    // Raises the redraw level of the screen shown to level (never lowers it); sets it to level.
    void (*raise_refresh)(uint8_t level);
    void (*set_refresh)(uint8_t level);
    // Tells the other units of the network which screen, of which unit, shows data to redraw
    // (dbsy_global_mmi_refresh).
    void (*post_refresh)(uint16_t screen, int unit);
    // The message line: a text, a phrase, a phrase formatted with a text, an integer or a second
    // phrase; and the seconds after which the line clears (0 clears it at once).
    void (*message)(const char* text);
    void (*message_phrase)(uint16_t phrase);
    void (*message_phrase_text)(uint16_t phrase, const char* text);
    void (*message_phrase_int)(uint16_t phrase, int value);
    void (*message_phrase_phrase)(uint16_t phrase, uint16_t second);
    void (*message_timeout)(int32_t seconds);
    // Opens a message box: count as the user interface's Message_box takes it (-1 until a key
    // closes it), key, when given, receives the keys while it is open; title may be null.
    void (*box)(int32_t count, uint8_t (*key)(uint8_t), const char* text, const char* title);
    // A key for box: a digit closes the box.
    uint8_t (*box_closed_by_digit)(uint8_t key);
    // Notes an operator action (its audit phrase, an argument and a second text) in the audit
    // trail.
    void (*audit_action)(uint16_t phrase, const char* arg, const char* text);
    // Drops the new-value line of the edit waiting for its audit commit, for a change that is
    // noted in the audit trail in another way (a clock set from afar names its remote user).
    void (*audit_drop_pending_value)();
    // Notes an action carried out for a remote user (its slot and account) in the audit trail.
    void (*audit_remote_action)(uint8_t slot, uint8_t account, uint16_t phrase, const char* arg, const char* text);
    // A download that walks a list of nodes keeps the node it works on in view: past the page
    // shown, the list screen pages down (the key may pass the request that runs). row counts from 1.
    void (*follow_list_row)(int row);
    // The top line's message over the screen shown (an empty text clears it).
    void (*top_line)(const char* text);
    // Closes the message box shown at the next redraw.
    void (*close_box)();
    // Drops the field being edited, as a screen change does.
    void (*end_edit)();
    // Sets the seconds until the screen shown re-reads the data of its node (0: at once).
    void (*reread_node_data)(int32_t seconds);
    // The unit reports the key (group x 10000 + number) of a dialog: when it is the dialog a put
    // function asked for and waits for, that dialog opens again at the next redraw. Returns
    // whether it was.
    bool (*pending_dialog_reported)(int32_t key);
    // The phrase table was reloaded: the field-reference editor, when it runs, receives the
    // phrase pool and table anew.
    void (*send_phrases_to_editor)();
    // The database took a change that the last save does not hold (a write another unit sent):
    // the exit warns of it, and the data folder's unsaved mark shows it, as after an edit.
    void (*database_changed)();
};

extern const ui_effects_table ui_effects;

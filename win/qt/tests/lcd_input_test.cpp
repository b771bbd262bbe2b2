// Synthetic Qt key, mouse, wheel and input-method events of the LCD window become keypad codes
// for the user-interface task.
#include "win/qt/lcd_input.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vector>

#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/mmi_task.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/keypad_input.h"
#include "win/qt/tests/qt_test_app.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_input_test_file {

namespace {

// Feeds hand-built Qt events to the Lcd_ event functions and checks the key codes that arrive at
// the user-interface task. Capture_mmi takes the place of that task's entry and appends the codes
// to keys, which the tests read straight after the call, so a code has to be delivered before the
// event function returns. SetUp empties keys for each test and Press empties it for each key
// press; the mouse and wheel tests let it fill up and compare the whole sequence.
std::vector<int> keys;

void Capture_mmi(task_msg* msg)
{
    // Only the low byte is kept, so the expected codes lie in 0 to 255; messages of other kinds
    // leave no trace in keys.
    if (Msg_kind(msg) == MSG_KIND_KEY) keys.push_back(Msg_key(msg) & 0xFF);
    Release_buffer(msg, mmiid);
}

class LcdInputTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Qt_test_app();
        Kernel_fixture::SetUp();
        // The entry is replaced before the kernel starts, and keys is cleared after start-up, so
        // that no code from starting counts in a test.
        ASSERT_TRUE(Set_task_entry(mmiid, Capture_mmi));
        Kernel_start();
        Build_moi_names();
        keys.clear();
        bAmxStyle = 0;
        sram_language = LANG_ENGLISH;
        mmi_init_counter = 2;
    }
    void TearDown() override
    {
        bAmxStyle = 0;
        sram_language = LANG_ENGLISH;
        Kernel_fixture::TearDown();
    }
    // Returns the codes of this one press; an empty list means the key posted nothing.
    std::vector<int> Press(int key, Qt::KeyboardModifiers mods, const QString& text = {})
    {
        keys.clear();
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        Lcd_key_event(&e);
        return keys;
    }
};

using Codes = std::vector<int>;

TEST_F(LcdInputTest, KeysWithModifiersAndTheNumericKeypad)
{
    EXPECT_EQ(Press(Qt::Key_Left, Qt::NoModifier), Codes{22});
    EXPECT_EQ(Press(Qt::Key_Left, Qt::ShiftModifier), Codes{150});
    EXPECT_EQ(Press(Qt::Key_Left, Qt::ControlModifier), Codes{13});
    // Num-lock off: the keypad's arrow keys are arrow keys.
    EXPECT_EQ(Press(Qt::Key_Up, Qt::KeypadModifier), Codes{23});
    // The keypad modifier, not the text, separates these pairs: "+" is 20 from the numeric keypad
    // but its own character 43 from the main keys.
    EXPECT_EQ(Press(Qt::Key_Plus, Qt::KeypadModifier, "+"), Codes{20});
    EXPECT_EQ(Press(Qt::Key_Plus, Qt::ShiftModifier, "+"), Codes{43});
    EXPECT_EQ(Press(Qt::Key_Minus, Qt::KeypadModifier, "-"), Codes{20});
    EXPECT_EQ(Press(Qt::Key_Minus, Qt::NoModifier, "-"), Codes{45});
    EXPECT_EQ(Press(Qt::Key_5, Qt::KeypadModifier, "5"), Codes{'5'});
    EXPECT_EQ(Press(Qt::Key_A, Qt::NoModifier, "a"), Codes{'a'});
    EXPECT_EQ(Press(Qt::Key_Return, Qt::NoModifier, "\r"), Codes{21});
    EXPECT_EQ(Press(Qt::Key_Enter, Qt::KeypadModifier, "\r"), Codes{21});
    EXPECT_EQ(Press(Qt::Key_Backspace, Qt::NoModifier, "\b"), Codes{26});
    EXPECT_EQ(Press(Qt::Key_F10, Qt::NoModifier), Codes{});
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), Codes{150});
    EXPECT_EQ(Press(Qt::Key_F6, Qt::NoModifier), Codes{130});
    // Having text is not enough to be typed: "!" posts nothing, though the shifted "+" above
    // passes.
    EXPECT_EQ(Press(Qt::Key_Exclam, Qt::ShiftModifier, "!"), Codes{});
}

TEST_F(LcdInputTest, CtrlLettersAreClipboardKeysWhateverTextThePlatformReports)
{
    EXPECT_EQ(Press(Qt::Key_X, Qt::ControlModifier), Codes{161});
    // Here the text is control character 3, above it is empty and below it is a plain letter; the
    // code has to follow from the key.
    EXPECT_EQ(Press(Qt::Key_C, Qt::ControlModifier, QString(QChar(3))), Codes{162});
    EXPECT_EQ(Press(Qt::Key_V, Qt::ControlModifier, "v"), Codes{163});
    // The text "a" must not be typed while Ctrl is held.
    EXPECT_EQ(Press(Qt::Key_A, Qt::ControlModifier, "a"), Codes{});
    // From here the device style filters the keys: the cut key and Tab post nothing, Shift alone
    // gives 127, and digits still pass.
    bAmxStyle = 1;
    EXPECT_EQ(Press(Qt::Key_X, Qt::ControlModifier), Codes{});
    EXPECT_EQ(Press(Qt::Key_Shift, Qt::ShiftModifier), Codes{127});
    EXPECT_EQ(Press(Qt::Key_Tab, Qt::NoModifier, "\t"), Codes{});
    EXPECT_EQ(Press(Qt::Key_7, Qt::NoModifier, "7"), Codes{'7'});
}

TEST_F(LcdInputTest, UsedKeysAreReported)
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(Lcd_key_event(&f1));
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    EXPECT_FALSE(Lcd_key_event(&f10));
}

TEST_F(LcdInputTest, MouseButtonsNameTheCell)
{
    // With cells of 8 x 10 pixels, column 17 / 8 = 2 and row 25 / 10 = 2.
    const QPointF at(17, 25);
    QMouseEvent left(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(Lcd_mouse_event(&left, 8, 10));
    EXPECT_EQ(mmi_click_row, 2);
    EXPECT_EQ(mmi_click_col, 2);
    QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(Lcd_mouse_event(&right, 8, 10));
    QMouseEvent middle(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    EXPECT_TRUE(Lcd_mouse_event(&middle, 8, 10));
    QMouseEvent back(QEvent::MouseButtonPress, at, at, Qt::BackButton, Qt::BackButton, Qt::NoModifier);
    EXPECT_FALSE(Lcd_mouse_event(&back, 8, 10));
    // The back button adds no code. The parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(keys, (Codes{30, 159, 21}));
}

TEST_F(LcdInputTest, WheelTurnsAreUpAndDown)
{
    const QPointF at(5, 5);
    // A delta of 360 is three notches of 120, yet it posts a single 23; the sideways turn is
    // reported as used but posts nothing.
    QWheelEvent away(at, at, QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent towards(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent sideways(at, at, QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(Lcd_wheel_event(&away));
    EXPECT_TRUE(Lcd_wheel_event(&towards));
    EXPECT_TRUE(Lcd_wheel_event(&sideways));
    EXPECT_EQ(keys, (Codes{23, 25}));
}

TEST_F(LcdInputTest, InputMethodTextPostsWideCharacters)
{
    sram_language = LANG_CHINESE;
    QInputMethodEvent e;
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape before it.
    e.setCommitString(QString::fromUtf8("\xE5\x85\xB3" "a"));  // U+5173, then a Latin letter
    EXPECT_TRUE(Lcd_input_method_event(&e));
    // A wide character does not fit the key byte, so 160 announces it and mmicode_key carries its
    // code; the Latin letter goes as itself.
    EXPECT_EQ(keys, (Codes{160, 'a'}));
    EXPECT_EQ(mmicode_key, WideCharToLcdCode(0x5173, LANG_CHINESE));
    QInputMethodEvent empty;
    EXPECT_FALSE(Lcd_input_method_event(&empty));
}

}  // namespace

}  // namespace lcd_input_test_file

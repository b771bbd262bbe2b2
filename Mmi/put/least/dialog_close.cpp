// Least form of the put member that closes the open dialog (`Close_dialog`): it leaves field
// editing and ends the dialog, running its exit function; the dialog choices' own puts wait
// for the put family.
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"

void Close_dialog()
{
    End_edit_field();
    if (dialog_screen) End_dialog();
}

/*
 * Turns a key's character code and the Command and Shift states into a command code by scanning a
 * fixed table. GetKeyCmd checks the rows in order and returns the code of the first row whose
 * character code matches and whose condition holds; no match gives None. Where one key has several
 * rows, as the arrows and forward delete do, their conditions do not overlap.
 */
#include "KeyCommand.h"

namespace KeyCommand {

namespace {
struct Row
{
    int charCode;
    enum { Any, CommandOnly, ShiftCommand, CommandNoShift, NoCommand } condition;
    int code;
};

// Rows are tried in order; the first whose condition holds gives the code.
constexpr Row Table[] = {
    { EscapeKey, Row::Any, Escape },
    { 'w', Row::CommandOnly, CloseWindow },
    { LeftArrow, Row::ShiftCommand, ShiftCommandLeft },
    { LeftArrow, Row::CommandNoShift, CommandLeft },
    { RightArrow, Row::ShiftCommand, ShiftCommandRight },
    { RightArrow, Row::CommandNoShift, CommandRight },
    { UpArrow, Row::ShiftCommand, ShiftCommandUp },
    { UpArrow, Row::CommandNoShift, CommandUp },
    { DownArrow, Row::ShiftCommand, ShiftCommandDown },
    { DownArrow, Row::CommandNoShift, CommandDown },
    { 'c', Row::CommandOnly, Copy },
    { 'x', Row::CommandOnly, Cut },
    { 'v', Row::CommandOnly, Paste },
    { 'm', Row::CommandOnly, Minimize },
    { 'a', Row::CommandOnly, SelectAll },
    { ForwardDelete, Row::CommandOnly, CommandForwardDelete },
    { ForwardDelete, Row::NoCommand, Delete },
    { Backspace, Row::Any, Delete },
};

// Left arrow with command and shift meets ShiftCommand, so the first LeftArrow row wins; with
// shift and no command neither LeftArrow row holds, and the key gives None.
bool holds(const Row& row, bool command, bool shift)
{
    switch (row.condition) {
    case Row::Any:
        return true;
    case Row::CommandOnly:
        return command;
    case Row::ShiftCommand:
        return command && shift;
    case Row::CommandNoShift:
        return command && !shift;
    case Row::NoCommand:
        return !command;
    }
    // Reached only for a condition value outside the enum.
    return false;
}
} // namespace

int GetKeyCmd(int charCode, bool command, bool shift)
{
    for (const Row& row : Table) {
        if (row.charCode == charCode && holds(row, command, shift))
            return row.code;
    }
    return None;
}

} // namespace KeyCommand

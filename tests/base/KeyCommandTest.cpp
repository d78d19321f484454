/*
 * Table-checks GetKeyCmd, which maps a character code plus the command and shift modifiers to a
 * command code, or to -1 when the combination has none.
 */
#include "base/KeyCommand.h"

#include <gtest/gtest.h>

using namespace KeyCommand;

TEST(KeyCommand, MapsKeysAndModifiersToCommandCodes)
{
    // From the rows: Escape and Backspace ignore both modifiers, and letters need command and are
    // case-sensitive. Arrows need command, and shift picks the second code of each pair. Forward
    // delete gives 210 with command alone but 6 with shift alone.
    const struct
    {
        int charCode;
        bool command;
        bool shift;
        int code;
    } cases[] = {
        { EscapeKey, false, false, 301 },
        { EscapeKey, true, true, 301 },
        { 'w', true, false, 300 },
        { 'w', true, true, 300 },
        { 'w', false, false, -1 },
        { 'W', true, true, -1 },
        { LeftArrow, true, true, 201 },
        { LeftArrow, true, false, 101 },
        { LeftArrow, false, true, -1 },
        { RightArrow, true, true, 202 },
        { RightArrow, true, false, 102 },
        { UpArrow, true, true, 204 },
        { UpArrow, true, false, 103 },
        { DownArrow, true, true, 200 },
        { DownArrow, true, false, 100 },
        { 'c', true, false, 50 },
        { 'x', true, false, 51 },
        { 'v', true, false, 52 },
        { 'm', true, false, 303 },
        { 'a', true, false, 220 },
        { 'A', true, false, -1 },
        { ForwardDelete, true, false, 210 },
        { ForwardDelete, false, true, 6 },
        { Backspace, false, false, 6 },
        { Backspace, true, true, 6 },
        { 'q', true, false, -1 },
        { 0, true, false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "char " << c.charCode << " command " << c.command << " shift " << c.shift);
        EXPECT_EQ(GetKeyCmd(c.charCode, c.command, c.shift), c.code);
    }
}

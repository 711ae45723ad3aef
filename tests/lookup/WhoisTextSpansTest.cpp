#include "lookup/WhoisTextSpans.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The search goes eight characters at a time where it can: a break at any
// place of a block or of the rest after the last block, and a start inside
// a block, must all be found where they stand.
TEST(IndexOfLineBreak, FindsTheFirstBreakAtOrAfterTheStart)
{
    for (const char16_t lineBreak : {u'\r', u'\n'}) {
        for (int size = 0; size <= 27; ++size) {
            for (int at = 0; at <= size; ++at) {
                QString text(size, u'a');
                if (at < size)
                    text[at] = QChar(lineBreak);
                for (int from = 0; from <= size; ++from) {
                    SCOPED_TRACE(testing::Message()
                                 << "size " << size << ", break at " << at << ", from " << from);
                    const qsizetype expected = at < size && at >= from ? at : -1;
                    EXPECT_EQ(IndexOfLineBreak(text, from), expected);
                }
            }
        }
    }
}

TEST(IndexOfLineBreak, TakesTheFirstOfSeveralAndNoOtherCharacter)
{
    // Characters whose low byte is that of CR or LF are no line breaks.
    EXPECT_EQ(IndexOfLineBreak(u"\u010D\u010A\u0D0Axyz\nabcdefgh\r"), 6);
    EXPECT_EQ(IndexOfLineBreak(u"abcdefghij\r\n"), 10);
    EXPECT_EQ(IndexOfLineBreak(u"abcdefghij\r\n", 11), 11);
}

} // namespace

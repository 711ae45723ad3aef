#include "lookup/WhoisReply.h"

#include <gtest/gtest.h>

namespace {

TEST(WhoisReplyText, APieceHoldsOnlyItsOwnText)
{
    // The piece reads the runs of the whole reply, which also hold the
    // phrases of the text around it.
    const WhoisReply whole(QStringLiteral("% header: Too many requests\n"
                                          "Domain Name: EXAMPLE.TEST\nStatus: ok\n% end\n"));
    const WhoisReply piece(QStringLiteral("Domain Name: EXAMPLE.TEST\nStatus: ok"), whole);
    const struct
    {
        const char16_t* phrase;
        bool inWhole;
        bool inPiece;
    } cases[] = {
        {u"Domain Name: EXAMPLE", true, true},
        {u"Too many requests", true, false},
        {u"% end", true, false},
        {u"domain name", false, false},
        {u"ok", true, true},
        {u"Registrar:", false, false},
    };
    for (const auto& c : cases) {
        const QString phrase = QString::fromUtf16(c.phrase);
        EXPECT_EQ(whole.holdsText(phrase), c.inWhole) << phrase.toStdString();
        EXPECT_EQ(piece.holdsText(phrase), c.inPiece) << phrase.toStdString();
    }
}

} // namespace

#include "uikit/KitMarkup.h"

#include <gtest/gtest.h>

TEST(KitMarkup, TagsBecomeRichTextAndTextStaysAsWritten)
{
    const struct
    {
        const char* markup;
        const char* html;
    } cases[] = {
        {"<TextBlock>Name: <Bold>A&amp;B</Bold><LineBreak/></TextBlock>",
         "<p>Name: <b>A&amp;B</b><br></p>"},
        {"<Run Foreground='Red'>just once</Run>", "<span style=\"color:Red\">just once</span>"},
        // A colour that is no plain word gives no style.
        {"<Run Foreground='red;background:url(x)'>x</Run>", "<span>x</span>"},
        {"<Italic>i</Italic> <Underline>u</Underline>", "<i>i</i> <u>u</u>"},
        // Unknown tags (and markup of the label's own) are dropped.
        {"<img src=x><a href='y'>link</a>", "link"},
        {"5 < 7", "5 &lt; 7"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KitMarkupToHtml(QString::fromLatin1(c.markup)), QString::fromLatin1(c.html))
            << c.markup;
}

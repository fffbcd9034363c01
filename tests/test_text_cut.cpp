#include "data/TextCut.h"

#include <gtest/gtest.h>

namespace {

struct CutCase {
    const char16_t *text;
    qsizetype width;
    const char16_t *expected;
};

class TextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextCut, CutsAtACharacterBoundary) {
    const auto &c = GetParam();
    EXPECT_EQ(dz::cutToWidth(QString::fromUtf16(c.text), c.width), QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCut,
    ::testing::Values(CutCase{u"SP2QXZ", 15, u"SP2QXZ"}, CutCase{u"SP2QXZ", 3, u"SP2"}, CutCase{u"SP2QXZ", 0, u"SP2QXZ"},
                      // 14 letters and an emoji (two UTF-16 units) cut to 15: the emoji goes whole
                      CutCase{u"ABCDEFGHIJKLMN\U0001F4FB", 15, u"ABCDEFGHIJKLMN"},
                      CutCase{u"ABCDEFGHIJKLM\U0001F4FB", 15, u"ABCDEFGHIJKLM\U0001F4FB"},
                      // e followed by a combining acute accent stays together
                      CutCase{u"Jose\u0301", 4, u"Jos"}, CutCase{u"Jose\u0301", 5, u"Jose\u0301"},
                      CutCase{u"\U0001F4FB", 1, u""}),
    [](const ::testing::TestParamInfo<CutCase> &info) { return std::to_string(info.index); });

}  // namespace

// BMessage: typed fields, their errors, and copies that stand alone.
#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MessageTest, EachTypeRoundTripsAndKeepsItsOrder) {
    BMessage message('test');
    int pointee = 0;
    ASSERT_EQ(message.AddInt32("int32", -7), B_OK);
    // A second value under the same name extends the field: index 0 holds -7 and index 1 holds 9.
    // A find without an index returns the first.
    ASSERT_EQ(message.AddInt32("int32", 9), B_OK);
    // 2 to the power of 40 does not fit in 32 bits, so a value cut short on the way would be
    // noticed.
    ASSERT_EQ(message.AddInt64("int64", 1LL << 40), B_OK);
    ASSERT_EQ(message.AddFloat("float", 2.5f), B_OK);
    ASSERT_EQ(message.AddBool("bool", true), B_OK);
    ASSERT_EQ(message.AddPoint("point", BPoint(3, 4)), B_OK);
    ASSERT_EQ(message.AddRect("rect", BRect(1, 2, 3, 4)), B_OK);
    ASSERT_EQ(message.AddString("string", "text"), B_OK);
    ASSERT_EQ(message.AddPointer("pointer", &pointee), B_OK);

    int32 int32Value = 0;
    EXPECT_EQ(message.FindInt32("int32", &int32Value), B_OK);
    EXPECT_EQ(int32Value, -7);
    EXPECT_EQ(message.FindInt32("int32", 1, &int32Value), B_OK);
    EXPECT_EQ(int32Value, 9);
    int64 int64Value = 0;
    EXPECT_EQ(message.FindInt64("int64", &int64Value), B_OK);
    EXPECT_EQ(int64Value, 1LL << 40);
    float floatValue = 0;
    EXPECT_EQ(message.FindFloat("float", &floatValue), B_OK);
    EXPECT_EQ(floatValue, 2.5f);
    bool boolValue = false;
    EXPECT_EQ(message.FindBool("bool", &boolValue), B_OK);
    EXPECT_TRUE(boolValue);
    BPoint point;
    EXPECT_EQ(message.FindPoint("point", &point), B_OK);
    EXPECT_EQ(point, BPoint(3, 4));
    BRect rect;
    EXPECT_EQ(message.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(rect, BRect(1, 2, 3, 4));
    const char* string = nullptr;
    EXPECT_EQ(message.FindString("string", &string), B_OK);
    EXPECT_STREQ(string, "text");
    void* pointer = nullptr;
    EXPECT_EQ(message.FindPointer("pointer", &pointer), B_OK);
    EXPECT_EQ(pointer, &pointee);

    type_code type = 0;
    int32 count = 0;
    EXPECT_EQ(message.GetInfo("int32", &type, &count), B_OK);
    EXPECT_EQ(type, (type_code)B_INT32_TYPE);
    EXPECT_EQ(count, 2);
    // Names are counted, not values: nine adds made eight names, because "int32" was used twice.
    EXPECT_EQ(message.CountNames(), 8);
    EXPECT_EQ(message.CountNames(B_STRING_TYPE), 1);
}

TEST(MessageTest, LookupsReportWhatIsWrong) {
    BMessage message;
    ASSERT_EQ(message.AddInt32("value", 1), B_OK);
    int32 value = 0;
    float other = 0;
    EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
    // The name exists but holds an int32, so the error is about the type and not about a missing
    // name.
    EXPECT_EQ(message.FindFloat("value", &other), B_BAD_TYPE);
    // The field has one value, so index 0 is the last valid one.
    EXPECT_EQ(message.FindInt32("value", 1, &value), B_BAD_INDEX);
    // A name keeps the type of its first value, so adding another type to it is refused.
    EXPECT_EQ(message.AddFloat("value", 1.0f), B_BAD_TYPE);
    EXPECT_EQ(message.ReplaceInt32("missing", 2), B_NAME_NOT_FOUND);
    // The cast selects the overload for C strings, the one under test here.
    EXPECT_EQ(message.AddString("text", (const char*)nullptr), B_BAD_VALUE);
    // Two finds were given `value` as their output, one failing on the name and one on the index,
    // and it still has its initial 0.
    EXPECT_EQ(value, 0) << "a failed find leaves the output alone";
}

TEST(MessageTest, ReplaceAndRemoveChangeOnlyTheirField) {
    BMessage message;
    message.AddInt32("a", 1);
    message.AddString("b", "old");
    EXPECT_EQ(message.ReplaceString("b", "new"), B_OK);
    EXPECT_EQ(message.RemoveName("a"), B_OK);
    EXPECT_FALSE(message.HasData("a", B_INT32_TYPE));
    std::string b;
    EXPECT_EQ(message.FindString("b", &b), B_OK);
    EXPECT_EQ(b, "new");
    // The first removal took the whole field, so a second one reports a missing name instead of
    // succeeding quietly.
    EXPECT_EQ(message.RemoveName("a"), B_NAME_NOT_FOUND);
}

TEST(MessageTest, ACopyIsIndependentOfItsOriginal) {
    BMessage original('orig');
    original.AddString("name", "first");
    BMessage copy(original);
    // Both the field and `what` are changed after the copy was made, so storage shared between the
    // two messages would show in the copy.
    original.ReplaceString("name", "changed");
    original.what = 'chng';

    const char* name = nullptr;
    ASSERT_EQ(copy.FindString("name", &name), B_OK);
    EXPECT_STREQ(name, "first");
    // A literal of several characters is an int, while `what` is unsigned, so the cast keeps the
    // comparison between equal types.
    EXPECT_EQ(copy.what, (uint32)'orig');
}

}  // namespace

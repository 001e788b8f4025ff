/*
 * Checks both escapers against fixed expected texts, takes each result back through FormUnescape,
 * and checks that broken escapes give null.
 */
#include "platform/net/url_escape.h"

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

TEST(UrlEscapeTest, QueryValuesAndFormBodies) {
  struct Case {
    const char* text;
    const char* query;
    const char* form;
  };
  const Case cases[] = {
      {"12345", "12345", "12345"},
      {"H4sIAAAA+/8=", "H4sIAAAA%2B%2F8%3D", "H4sIAAAA%2b%2f8%3d"},
      {"a b&c=d", "a%20b%26c%3Dd", "a+b%26c%3dd"},
      {"-._~*", "-._~%2A", "-._%7e*"},
      {"关", "%E5%85%B3", "%e5%85%b3"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeQueryValue(c.text), c.query);
    EXPECT_EQ(FormEscape(c.text), c.form);
    EXPECT_EQ(FormUnescape(c.form), std::string(c.text));
    // The query form holds no bare "+", so the same decoder restores it.
    EXPECT_EQ(FormUnescape(c.query), std::string(c.text));
  }
}

TEST(UrlEscapeTest, UnescapeRefusesBrokenEscapes) {
  // A missing digit, a letter past f, and a "%" where a digit should be.
  for (const char* bad : {"%", "%2", "ab%g0", "%%41"}) {
    EXPECT_EQ(FormUnescape(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace leapgrid

/*
 * Tests ExpandTemplate with two tables: templates with their exact output, and malformed ones that
 * must throw a TemplateError. Each loop goes on after a failed row, so one run shows all the rows
 * that fail.
 */
#include "tools/art/svg_template.h"

#include <gtest/gtest.h>

namespace leapgrid::art {
namespace {

TEST(SvgTemplate, FillsValuesAndKeepsSectionsByFlags) {
  struct Case {
    const char* text;
    std::set<std::string, std::less<>> flags;
    const char* expected;
  };
  const Case cases[] = {
      {"<a fill=\"{{body}}\"/>", {}, "<a fill=\"#123456\"/>"},
      {"x<!--if top-->T<!--end-->y", {"top"}, "xTy"},
      {"x<!--if top-->T<!--end-->y", {}, "xy"},
      {"x<!--if !top-->T<!--end-->y", {}, "xTy"},
      // Nested: kept only when both hold.
      {"<!--if a--><!--if b-->AB<!--end-->A<!--end-->", {"a"}, "A"},
      {"<!--if a--><!--if b-->AB<!--end-->A<!--end-->", {"a", "b"}, "ABA"},
      {"<!--if a--><!--if b-->AB<!--end-->A<!--end-->", {"b"}, ""},
      // A marker alone on its line leaves no empty line behind.
      {"1\n<!--if a-->\n2\n<!--end-->\n3\n", {"a"}, "1\n2\n3\n"},
  };
  for (const Case& c : cases) {
    // The same single value serves all rows, so the flags alone vary between rows with the same
    // text. The template is added to the message to tell which row failed.
    EXPECT_EQ(ExpandTemplate(c.text, {{"body", "#123456"}}, c.flags, "t"), c.expected) << c.text;
  }
}

TEST(SvgTemplate, RefusesBrokenTemplatesNamingThePlace) {
  // Flag a is set for these rows, so the section that is never closed is a kept one and must still
  // be refused.
  const char* broken[] = {
      "{{unknown}}",
      "<!--if !a-->{{unknown}}<!--end-->",  // a typo in a dropped section still counts
      "{{body",
      "<!--if a-->never closed",
      "stray<!--end-->",
      "<!--if -->x<!--end-->",
      "<!--if a",
  };
  for (const char* text : broken) {
    try {
      ExpandTemplate(text, {{"body", "#fff"}}, {"a"}, "ground.svg.in");
      // Reached when nothing was thrown. It records the failure without leaving the loop.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const TemplateError& error) {
      // Checks that the message holds the source name; the line number is not compared.
      EXPECT_NE(std::string(error.what()).find("ground.svg.in"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace leapgrid::art

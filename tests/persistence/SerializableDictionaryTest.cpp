/*
 * Checks a dictionary that can be written as XML, read back, and turned into parallel key and
 * value lists. Pairs go out through ToXml or WriteXml and return through FromXml, which builds a
 * new dictionary, or ReadXml, which adds to an existing one. The tests fix the exact text format,
 * the exact survival of awkward values, and that a refused read or write leaves its target
 * unchanged. The list form is checked separately, through OnBeforeSerialize and
 * OnAfterDeserialize.
 */
#include "persistence/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Goes through the finished text rather than a node tree, so escaping and parsing are both
// exercised.
template <class K, class V>
SerializableDictionary<K, V> RoundTrip(const SerializableDictionary<K, V>& d) {
  return SerializableDictionary<K, V>::FromXml(d.ToXml());
}

TEST(SerializableDictionary, WritesOneItemPerPairWithTheValuesAsAnXmlSerialiserWritesThem) {
  SerializableDictionary<std::string, int> d;
  d["gold"] = 5;
  // Added second but expected first, because items come out in key order. In the expected text the
  // angle brackets and the ampersand are escaped, while the quotes stay as they are.
  d["a <&> \"b\""] = -1;
  EXPECT_EQ(d.ToXml(),
            "<?xml version=\"1.0\"?>\n"
            "<dictionary>\n"
            "  <item>\n"
            "    <key>\n"
            "      <string>a &lt;&amp;&gt; \"b\"</string>\n"
            "    </key>\n"
            "    <value>\n"
            "      <int>-1</int>\n"
            "    </value>\n"
            "  </item>\n"
            "  <item>\n"
            "    <key>\n"
            "      <string>gold</string>\n"
            "    </key>\n"
            "    <value>\n"
            "      <int>5</int>\n"
            "    </value>\n"
            "  </item>\n"
            "</dictionary>\n");
}

TEST(SerializableDictionary, EveryPairSurvivesTheRoundTrip) {
  SerializableDictionary<int, std::string> texts;
  texts[1] = "markup <a href=\"x\">&amp;</a> 'quoted'";
  // An XML parser normally turns a carriage return with line feed into a single line feed, so this
  // text survives only if the writer and the parse options prevent that.
  texts[2] = "line\nfeed, carriage\r\nreturn and\ttab";
  texts[3] = "   ";
  // pugixml drops text made only of white space by default, which would turn these three spaces
  // into an empty string.
  texts[4] = "";
  texts[5] = "\xea\xb3\xa8\xeb\xa6\xac \xe2\x82\xac";
  texts[-6] = "<![CDATA[ not really ]]>";
  EXPECT_EQ(RoundTrip(texts), texts);

  SerializableDictionary<std::string, double> numbers;
  numbers["tenth"] = 0.1;
  numbers["negative zero"] = -0.0;
  numbers["tiny"] = std::numeric_limits<double>::denorm_min();
  numbers["inf"] = HUGE_VAL;
  numbers["-inf"] = -HUGE_VAL;
  numbers["nan"] = std::numeric_limits<double>::quiet_NaN();
  auto back = RoundTrip(numbers);
  ASSERT_EQ(back.size(), numbers.size());
  // Bits are compared because == would reject the NaN, which never equals itself, and would accept
  // 0.0 in place of -0.0.
  for (const auto& [k, v] : numbers) EXPECT_EQ(std::bit_cast<uint64_t>(back.at(k)), std::bit_cast<uint64_t>(v)) << k;
  EXPECT_NE(numbers.ToXml().find("<double>INF</double>"), std::string::npos);

  SerializableDictionary<int64_t, bool> flags;
  flags[INT64_MIN] = true;
  flags[INT64_MAX] = false;
  EXPECT_EQ(RoundTrip(flags), flags);
  SerializableDictionary<uint8_t, float> small;
  // uint8_t is a character type in C++, so its top value 255 checks that such a key is handled as
  // a number.
  small[255] = 0.1f;
  EXPECT_EQ(RoundTrip(small), small);

  EXPECT_TRUE(RoundTrip(SerializableDictionary<std::string, int>()).empty());
}

TEST(SerializableDictionary, ReadsAnEmptyElementAsNoPairsAndAddsToWhatIsThere) {
  auto d = SerializableDictionary<std::string, int>::FromXml("<dictionary/>");
  EXPECT_TRUE(d.empty());
  d["kept"] = 1;
  pugi::xml_document doc;
  // The root is called d on purpose: ReadXml takes the element it is given, while FromXml insists
  // on the name dictionary, as the "another root" case below shows.
  ASSERT_TRUE(doc.load_string("<d>\n  <item><key><string>new</string></key><value><int>2</int></value></item>\n</d>"));
  d.ReadXml(doc.child("d"));
  EXPECT_EQ(d, (SerializableDictionary<std::string, int>(std::map<std::string, int>{{"kept", 1}, {"new", 2}})));
}

TEST(SerializableDictionary, XmlThatDoesNotHoldADictionaryIsRefusedWithItsReasonAndChangesNothing) {
  auto item = [](const char* key, const char* value) {
    return std::string("<item><key>") + key + "</key><value>" + value + "</value></item>";
  };
  struct Case {
    const char* name;
    std::string xml;
    const char* reason;
  };
  // Each reason is a part of the expected message, and item numbers in it count from 1. 2147483648
  // is one more than the largest 32-bit int. In "a repeated key" the first item is valid, so the
  // unchanged check proves that ReadXml does not keep pairs read before the failure.
  const Case cases[] = {
      {"not XML", "<dictionary><item>", "not XML"},
      {"another root", "<other/>", "expected <dictionary>, found <other>"},
      {"a stray element", "<dictionary><pair/></dictionary>", "item 1: expected <item>, found <pair>"},
      {"stray text", "<dictionary>words</dictionary>", "holds the text \"words\""},
      {"no value", "<dictionary><item><key><string>a</string></key></item></dictionary>", "item 1: it holds 1 elements"},
      {"value before key", "<dictionary>" + std::string("<item><value><int>1</int></value><key><string>a</string></key></item>") +
                               "</dictionary>",
       "item 1: expected <key>, found <value>"},
      {"two values in a key", "<dictionary>" + item("<string>a</string><string>b</string>", "<int>1</int>") + "</dictionary>",
       "<key> holds 2 elements"},
      {"the wrong type", "<dictionary>" + item("<int>1</int>", "<int>1</int>") + "</dictionary>", "expected <string>, found <int>"},
      {"not a number", "<dictionary>" + item("<string>a</string>", "<int>one</int>") + "</dictionary>", "<int> holds \"one\""},
      {"out of range", "<dictionary>" + item("<string>a</string>", "<int>2147483648</int>") + "</dictionary>", "not a whole number in its range"},
      {"markup inside a value", "<dictionary>" + item("<string>a</string>", "<int><b>1</b></int>") + "</dictionary>", "<int> holds <b>"},
      {"a repeated key", "<dictionary>" + item("<string>a</string>", "<int>1</int>") + item("<string>a</string>", "<int>2</int>") +
                             "</dictionary>",
       "item 2: the key is already in the dictionary"},
      {"a key already there", "<dictionary>" + item("<string>kept</string>", "<int>2</int>") + "</dictionary>", "already in the dictionary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SerializableDictionary<std::string, int> d;
    d["kept"] = 1;
    try {
      pugi::xml_document doc;
      // Text that does not parse or has another root goes to FromXml, which reports those two
      // faults. The rest goes to ReadXml on a dictionary that already has a pair, so a clash with
      // that pair and a partial change can be seen. Parsing with the class's own options keeps
      // both routes alike.
      if (!doc.load_string(c.xml.c_str(), SerializableDictionary<std::string, int>::kParseOptions) ||
          std::string_view(doc.document_element().name()) != "dictionary") {
        (void)SerializableDictionary<std::string, int>::FromXml(c.xml);
      } else {
        d.ReadXml(doc.document_element());
      }
      // Reached only when neither call threw.
      ADD_FAILURE() << "read";
    } catch (const XmlError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(d, (SerializableDictionary<std::string, int>(std::map<std::string, int>{{"kept", 1}}))) << "unchanged";
  }
}

TEST(SerializableDictionary, ATextXmlCannotCarryIsRefusedBeforeAnythingIsWritten) {
  SerializableDictionary<std::string, std::string> d;
  d["a"] = "fine";
  // XML 1.0 has no way to hold this control character, not even as a character reference.
  d["b"] = std::string("bell \a");
  pugi::xml_document doc;
  auto root = doc.append_child("dictionary");
  EXPECT_THROW(d.WriteXml(root), XmlError);
  // The pair under "a" is fine and comes first in order, so a writer that checked each pair as it
  // went would already have left an item here.
  EXPECT_TRUE(root.first_child().empty());
  // The length 12 is needed because a string built from the literal alone would end at the nul and
  // hold only four characters.
  d["b"] = std::string("nul \0 inside", 12);
  EXPECT_THROW((void)d.ToXml(), XmlError);
}

TEST(SerializableDictionary, TheParallelListsFollowThePairsAndRebuildThem) {
  SerializableDictionary<std::string, int> d(std::map<std::string, int>{{"b", 2}, {"a", 1}});
  d.OnBeforeSerialize();
  // The lists follow key order, not the order b, a given above.
  EXPECT_EQ(d.keys, (std::vector<std::optional<std::string>>{"a", "b"}));
  EXPECT_EQ(d.values, (std::vector<int>{1, 2}));

  SerializableDictionary<std::string, int> back;
  back.keys = {"x", std::nullopt, "y", std::nullopt};
  back.values = {1, 2, 3, 4};
  back.OnAfterDeserialize();
  EXPECT_EQ(back, (SerializableDictionary<std::string, int>(std::map<std::string, int>{{"x", 1}, {"y", 3}})));
  // Pairs without a key stay out of the dictionary and are noted in nulls. The second and fourth
  // pairs lack a key here, and their values are 2 and 4 as well.
  EXPECT_EQ(back.nulls, (std::vector<int>{2, 4}));

  back.keys = {"x", "y"};
  back.values = {1};
  try {
    back.OnAfterDeserialize();
    ADD_FAILURE() << "accepted two keys and one value";
  } catch (const std::invalid_argument& e) {
    // The whole message is compared, so any change to its wording fails here.
    EXPECT_STREQ(e.what(),
                 "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are serializable.");
  }
  // A repeated key is refused instead of letting the later value win.
  back.keys = {"x", "x"};
  back.values = {1, 2};
  EXPECT_THROW(back.OnAfterDeserialize(), std::invalid_argument);
  EXPECT_EQ(back.GetSchema(), nullptr);
}

}  // namespace

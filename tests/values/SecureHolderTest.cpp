/*
 * Checks the holders that keep their value masked in memory, both those backed by the save store
 * and those that live only in memory. A write stores a masked copy, a second good copy and a check
 * value, and the backed holders also pass the value to the store before raising their events. A
 * read that finds the copies or the check altered returns the last good value, repairs the storage
 * and queues a report with UserBanControl. The tests alter the storage directly through
 * ProtectedStorageAccess and then read through the ordinary interface. Reports are shared by all
 * holders, so they are reset before each count.
 */
#include "persistence/DataSaveBinary.h"
#include "tests/persistence/SaveTestFolder.h"
#include "values/SecureBigInt.h"
#include "values/SecureInt.h"
#include "values/SecureLong.h"
#include "values/UserBanControl.h"
#include "values/VxSecureBigInt.h"
#include "values/VxSecureInt.h"
#include "values/VxSecureLong.h"
#include "values/VxSecureString.h"

#include <gtest/gtest.h>

#include <utility>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The test-only way into the masked storage, as a memory editor would get there.
struct ProtectedStorageAccess {
  static MaskedWord& Of(VxSecureInt& h) { return h._val; }
  static MaskedWord& Of(VxSecureLong& h) { return h._val; }
  static MaskedWord& Of(SecureInt& h) { return h._val; }
  static MaskedWord& Of(SecureLong& h) { return h._val; }
  static MaskedBytes& Of(VxSecureBigInt& h) { return h._val; }
  static MaskedBytes& Of(VxSecureString& h) { return h._val; }
  static MaskedBytes& Of(SecureBigInt& h) { return h._val; }
  // The current pair, the good pair and the check, as pointers into the holder itself, so the
  // holder has to outlive them. A word added to the storage belongs here too, and the loop bound
  // of 5 in the test that walks this list has to grow with it.
  static std::vector<uint64_t*> Words(MaskedWord& w) { return {&w.mask_, &w.masked_, &w.goodMask_, &w.goodMasked_, &w.check_}; }
  static uint64_t Masked(MaskedWord& w) { return w.masked_; }
  static uint64_t Mask(MaskedWord& w) { return w.mask_; }
  // Each way to corrupt the byte storage: either copy, either seed, the check.
  static std::vector<std::function<void()>> Edits(MaskedBytes& b) {
    // The edits refer to the storage and change it only when called. The first two touch an
    // existing byte, so a value has to be stored beforehand; the last one changes the length
    // instead of a byte.
    return {[&b] { b.masked_[0] ^= 0x10; }, [&b] { b.goodMasked_.back() ^= 0x01; }, [&b] { b.seed_ ^= 0x100; },
            [&b] { b.goodSeed_ ^= 1; }, [&b] { b.check_ ^= 1ull << 40; }, [&b] { b.masked_ += "x"; }};
  }
  static const std::string& Masked(MaskedBytes& b) { return b.masked_; }
};

namespace {

struct SecureTest : ::testing::Test {
  SaveTestFolder folder;
  DataSaveBinary store;
  SecureTest() {
    store.MakeData();
    // Reports outlast a single test, so those left by an earlier one have to be cleared here.
    UserBanControl::Reset();
  }
};

TEST_F(SecureTest, AddValueStoresThenRaisesTheChangeThenTheAmount) {
  VxSecureInt gem("currency", "gem");
  gem.val(10);
  std::vector<std::string> seen;
  // The listener reads the holder and the store while the event is being raised, which proves that
  // both already have the new value by then.
  gem.DataChangeEvent.Add([&](int32_t v) {
    seen.push_back("change " + std::to_string(v) + " val " + std::to_string(gem.val()) + " store " +
                   std::to_string(store.GetInt("currencygem")));
  });
  gem.AddEvent.Add([&](int32_t amount) { seen.push_back("add " + std::to_string(amount)); });
  // 10 and 5 make 15: the change event carries the new total, the add event only the amount. A
  // plain val() write, as on the next line, raises the change event alone.
  gem.AddValue(5);
  gem.val(15);  // the same value still raises the change
  gem.AddValue(-20);
  EXPECT_EQ(seen, (std::vector<std::string>{"change 15 val 15 store 15", "add 5", "change 15 val 15 store 15",
                                            "change -5 val -5 store -5", "add -20"}));
  // The sum stops at the limits instead of wrapping round.
  gem.val(INT32_MAX - 1);
  // INT32_MAX - 1 plus 10 would wrap to a negative number; the sum is held at INT32_MAX instead,
  // and likewise at INT32_MIN below.
  gem.AddValue(10);
  EXPECT_EQ(gem.val(), INT32_MAX);
  gem.val(INT32_MIN + 1);
  gem.AddValue(-10);
  EXPECT_EQ(gem.val(), INT32_MIN);
}

TEST_F(SecureTest, LongAndBigIntegerHoldersRaiseTheirChangeAfterStoring) {
  VxSecureLong time("t", "end");
  std::vector<std::pair<int64_t, int64_t>> longs;  // the event's value, and the store's when it came
  time.DataChangeEvent.Add([&](int64_t v) { longs.emplace_back(v, store.GetLong("tend")); });
  time.AddValue(INT64_MAX);
  // The value stays at INT64_MAX, yet the change event is raised again, which is why that pair is
  // expected twice.
  time.AddValue(1);  // the sum stops at the limit
  time.val(-3);
  EXPECT_EQ(longs, (std::vector<std::pair<int64_t, int64_t>>{{INT64_MAX, INT64_MAX}, {INT64_MAX, INT64_MAX}, {-3, -3}}));

  VxSecureBigInt gold("currency", "gold");
  EXPECT_TRUE(gold.val().IsZero());
  std::vector<std::string> seen;
  // Dereferencing the stored text relies on the store being written before the event; for the
  // first change there would be no entry otherwise.
  gold.DataChangeEvent.Add([&](const BigInt& v) { seen.push_back(v.ToString() + "/" + *store.GetString("currencygold")); });
  gold.AddValue("1234567890123456789012");
  EXPECT_EQ(store.GetString("currencygold"), "1234567890123456789012");
  gold.AddValue(int64_t{-2});
  gold.SetValue(int64_t{-7});
  EXPECT_EQ(seen, (std::vector<std::string>{"1234567890123456789012/1234567890123456789012",
                                            "1234567890123456789010/1234567890123456789010", "-7/-7"}));
  VxSecureString name("s", "n");
  name.val("a");
  // Writing no text takes the entry out of the store, so holder and store both read nullopt.
  name.val(std::nullopt);
  EXPECT_EQ(name.val(), std::nullopt);
  EXPECT_EQ(store.GetString("sn"), std::nullopt);
}

TEST_F(SecureTest, TheValueIsNeverHeldAsItselfAndEveryWriteDrawsANewMask) {
  VxSecureInt gem("currency", "gem");
  auto& w = ProtectedStorageAccess::Of(gem);
  uint64_t lastMask = ProtectedStorageAccess::Mask(w);
  // 100 comes twice in a row to show that an unchanged value still gets a new mask. -1 is compared
  // in its 64-bit form, with all bits set.
  for (int32_t v : {0, 1, 100, 100, -1}) {
    gem.val(v);
    EXPECT_NE(ProtectedStorageAccess::Masked(w), static_cast<uint64_t>(static_cast<int64_t>(v)));
    EXPECT_NE(ProtectedStorageAccess::Mask(w), lastMask);
    lastMask = ProtectedStorageAccess::Mask(w);
  }
  VxSecureBigInt gold("currency", "gold");
  // A number of several bytes is used because a single byte could turn up in the masked text by
  // chance.
  gold.SetValue(BigInt::FromString("123456789"));
  EXPECT_EQ(ProtectedStorageAccess::Masked(ProtectedStorageAccess::Of(gold)).find(BigInt::FromString("123456789").ToBytes()),
            std::string::npos);
}

TEST_F(SecureTest, AnEditedWordYieldsTheLastGoodValueAndQueuesOneReport) {
  struct Holder {
    const char* name;
    std::function<void(int64_t)> write;
    std::function<int64_t()> read;
    std::function<MaskedWord&()> storage;
  };
  // Two of these holders write to the store and two live only in memory; the repair has to work
  // for both kinds, as it draws on the good copy in the holder and not on the store.
  VxSecureInt gem("currency", "gem");
  VxSecureLong end("doubleSpeed", "endTime");
  SecureInt lv("mergeObject");
  SecureLong temp("temp");
  const Holder holders[] = {
      {"currencygem", [&](int64_t v) { gem.val(static_cast<int32_t>(v)); }, [&] { return gem.val(); },
       [&]() -> MaskedWord& { return ProtectedStorageAccess::Of(gem); }},
      {"doubleSpeedendTime", [&](int64_t v) { end.val(v); }, [&] { return end.val(); },
       [&]() -> MaskedWord& { return ProtectedStorageAccess::Of(end); }},
      {"mergeObject", [&](int64_t v) { lv.val(static_cast<int32_t>(v)); }, [&] { return lv.val(); },
       [&]() -> MaskedWord& { return ProtectedStorageAccess::Of(lv); }},
      {"temp", [&](int64_t v) { temp.val(v); }, [&] { return temp.val(); },
       [&]() -> MaskedWord& { return ProtectedStorageAccess::Of(temp); }},
  };
  for (const auto& h : holders) {
    // Each pass alters one word of the five. Damage to the good pair or the check has to be
    // noticed as well, even though the current pair is still intact.
    for (size_t word = 0; word < 5; ++word) {
      SCOPED_TRACE(std::string(h.name) + " word " + std::to_string(word));
      UserBanControl::Reset();
      // A write renews both copies and the check, so each pass starts from sound storage.
      h.write(1234);
      *ProtectedStorageAccess::Words(h.storage())[word] ^= 0x40;  // what an editor's poke does
      EXPECT_EQ(h.read(), 1234);
      ASSERT_EQ(UserBanControl::pending().size(), 1u);
      // The report carries the holder's joined key, or the given name for those that live only in
      // memory.
      EXPECT_EQ(UserBanControl::pending()[0].name, h.name);
      // Repaired: later reads are clean, later writes work.
      EXPECT_EQ(h.read(), 1234);
      h.write(99);
      EXPECT_EQ(h.read(), 99);
      // Still one after two more reads and a write: the first read repaired the storage, so the
      // same edit is not reported again.
      EXPECT_EQ(UserBanControl::detections(), 1u);
    }
  }
  // The last value written, 99, is in the store too, so the repairs did not leave an older one
  // there.
  EXPECT_EQ(store.GetInt("currencygem"), 99);
}

TEST_F(SecureTest, AnEditedByteStorageYieldsTheLastGoodValue) {
  VxSecureBigInt gold("currency", "gold");
  SecureBigInt reward("reward");
  VxSecureString text("s", "t");
  const BigInt good = BigInt::FromString("-98765432109876543210");
  // The bound matches the six entries that Edits returns; the same edit is applied to all three
  // holders in one pass.
  for (size_t edit = 0; edit < 6; ++edit) {
    SCOPED_TRACE("edit " + std::to_string(edit));
    UserBanControl::Reset();
    gold.SetValue(good);
    reward.SetValue(good);
    text.val("protected text");
    ProtectedStorageAccess::Edits(ProtectedStorageAccess::Of(gold))[edit]();
    ProtectedStorageAccess::Edits(ProtectedStorageAccess::Of(reward))[edit]();
    ProtectedStorageAccess::Edits(ProtectedStorageAccess::Of(text))[edit]();
    EXPECT_EQ(gold.val(), good);
    EXPECT_EQ(reward.val(), good);
    EXPECT_EQ(text.val(), "protected text");
    // One report from each of the three holders, since their names differ and are not folded
    // together.
    EXPECT_EQ(UserBanControl::pending().size(), 3u);
    EXPECT_EQ(gold.val(), good);
    // The second read of gold found repaired storage, so the count has not moved.
    EXPECT_EQ(UserBanControl::detections(), 3u);
  }
}

TEST_F(SecureTest, ReportsAreFoldedPerValueAndBounded) {
  // i % 50 gives every name exactly twice, 50 calls apart: name0 comes at 0 and at 50, so its one
  // entry has a count of 2.
  for (int i = 0; i < 100; ++i) UserBanControl::Suspect("name" + std::to_string(i % 50), "int");
  EXPECT_EQ(UserBanControl::pending().size(), UserBanControl::kMaxPending);
  EXPECT_EQ(UserBanControl::pending()[0].count, 2);
  // The total counts each call, including those folded into an existing entry, so it can exceed
  // the number of entries waiting.
  EXPECT_EQ(UserBanControl::detections(), 100u);
  // Taking the reports hands over the whole list and leaves it empty, so the same report is not
  // taken twice.
  auto taken = UserBanControl::TakePending();
  EXPECT_EQ(taken.size(), UserBanControl::kMaxPending);
  EXPECT_TRUE(UserBanControl::pending().empty());
}

}  // namespace

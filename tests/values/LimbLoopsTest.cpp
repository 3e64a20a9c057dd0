// The add and subtract loops under BigInt against GMP's own, limb by limb: the loop this
// machine runs (assembly on x86-64) and the portable one the other machines run, at this
// machine's limb width and at the browser's 32 bits, apart and in place.
#include "values/LimbLoops.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Limbs = std::vector<mp_limb_t>;
using Loop = std::function<mp_limb_t(mp_limb_t*, const mp_limb_t*, const mp_limb_t*, long)>;

constexpr mp_limb_t kOnes = ~mp_limb_t{0};
constexpr mp_limb_t kTop = kOnes ^ (kOnes >> 1);

struct Operands {
  std::string name;
  Limbs x, y;
};

// Carries and borrows that run through every limb, the top bits, equal operands, and random ones.
std::vector<Operands> Cases() {
  std::mt19937_64 random(11);
  std::vector<Operands> cases;
  for (size_t n : {1, 2, 3, 7, 33}) {
    const std::string of = " of " + std::to_string(n);
    Limbs one(n, 0);
    one[0] = 1;
    Limbs randomX(n), randomY(n);
    for (size_t i = 0; i < n; ++i) randomX[i] = random(), randomY[i] = random();
    Limbs onesBelowTop(n, kOnes);
    onesBelowTop[n - 1] = kTop - 1;
    cases.push_back({"all ones and one" + of, Limbs(n, kOnes), one});
    cases.push_back({"one and all ones" + of, one, Limbs(n, kOnes)});
    cases.push_back({"zero and one" + of, Limbs(n, 0), one});
    cases.push_back({"all ones twice" + of, Limbs(n, kOnes), Limbs(n, kOnes)});
    cases.push_back({"zero twice" + of, Limbs(n, 0), Limbs(n, 0)});
    cases.push_back({"top bits" + of, Limbs(n, kTop), Limbs(n, kTop)});
    cases.push_back({"ones below the top and one" + of, onesBelowTop, one});
    cases.push_back({"random" + of, randomX, randomY});
    cases.push_back({"random and itself" + of, randomX, randomX});
  }
  return cases;
}

struct Result {
  Limbs r;
  mp_limb_t carry;
  bool operator==(const Result&) const = default;
};

// The loop into a third place, over x, and over y.
std::vector<Result> Everywhere(const Loop& loop, const Operands& o) {
  const long n = static_cast<long>(o.x.size());
  std::vector<Result> out;
  Limbs r(o.x.size()), x = o.x, y = o.y;
  mp_limb_t c = loop(r.data(), x.data(), y.data(), n);
  out.push_back({r, c});
  c = loop(x.data(), x.data(), y.data(), n);
  out.push_back({x, c});
  x = o.x;
  c = loop(y.data(), x.data(), y.data(), n);
  out.push_back({y, c});
  return out;
}

// The same loop at 32-bit limbs over the same bytes: on a little-endian machine two 32-bit limbs
// are one 64-bit limb, and the carry out of the last one is the same.
template <uint32_t (*Loop32)(uint32_t*, const uint32_t*, const uint32_t*, long)>
mp_limb_t Narrow(mp_limb_t* r, const mp_limb_t* x, const mp_limb_t* y, long n) {
  const long wide = n * static_cast<long>(sizeof(mp_limb_t) / sizeof(uint32_t));
  std::vector<uint32_t> r32(static_cast<size_t>(wide)), x32(r32.size()), y32(r32.size());
  std::memcpy(x32.data(), x, r32.size() * sizeof(uint32_t));
  std::memcpy(y32.data(), y, r32.size() * sizeof(uint32_t));
  const uint32_t carry = Loop32(r32.data(), x32.data(), y32.data(), wide);
  std::memcpy(r, r32.data(), r32.size() * sizeof(uint32_t));
  return carry;
}

TEST(LimbLoops, EveryLoopAgreesWithGmpApartAndInPlace) {
  struct Candidate {
    const char* name;
    Loop add, sub;
  };
  std::vector<Candidate> candidates = {
      {"this machine's loop", limb_loops::AddN, limb_loops::SubN},
      {"the portable loop", limb_loops::PortableAddN<mp_limb_t>, limb_loops::PortableSubN<mp_limb_t>},
  };
  if constexpr (sizeof(mp_limb_t) == 8 && std::endian::native == std::endian::little) {
    candidates.push_back({"the portable loop at 32-bit limbs", Narrow<limb_loops::PortableAddN<uint32_t>>, Narrow<limb_loops::PortableSubN<uint32_t>>});
  }
  const Loop gmpAdd = [](mp_limb_t* r, const mp_limb_t* x, const mp_limb_t* y, long n) { return mpn_add_n(r, x, y, n); };
  const Loop gmpSub = [](mp_limb_t* r, const mp_limb_t* x, const mp_limb_t* y, long n) { return mpn_sub_n(r, x, y, n); };
  for (const Operands& o : Cases()) {
    const std::vector<Result> sum = Everywhere(gmpAdd, o), difference = Everywhere(gmpSub, o);
    for (const Candidate& c : candidates) {
      EXPECT_EQ(Everywhere(c.add, o), sum) << c.name << ": " << o.name << " added (apart, over x, over y)";
      EXPECT_EQ(Everywhere(c.sub, o), difference) << c.name << ": " << o.name << " subtracted (apart, over x, over y)";
    }
  }
}

}  // namespace

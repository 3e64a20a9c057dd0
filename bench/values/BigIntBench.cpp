// The big number's value operators against raw GMP, for numbers of 20 to 60 digits (gold,
// prices and rewards of a long game). Each raw-GMP case does what the operator promises: a new
// value from two operands, in a variable that is used again (the way game code writes it).
#include "values/BigInt.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <string>

namespace {

std::string Digits(int n, char first) {
  std::string s(static_cast<size_t>(n), '7');
  s[0] = first;
  for (int i = 1; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>('0' + (i * 7 + first) % 10);
  return s;
}

struct Operands {
  explicit Operands(int digits) : a(BigInt::FromString(Digits(digits, '9'))), b(BigInt::FromString(Digits(digits, '4'))) {
    mpz_init_set_str(ra, Digits(digits, '9').c_str(), 10);
    mpz_init_set_str(rb, Digits(digits, '4').c_str(), 10);
    mpz_init(rc);
  }
  ~Operands() {
    mpz_clear(ra);
    mpz_clear(rb);
    mpz_clear(rc);
  }
  BigInt a, b, c;
  mpz_t ra, rb, rc;
};

// One operation each, kept out of line so that callgrind can count it: its inclusive count
// divided by its calls is the count per operation (bench/run does this).
__attribute__((noinline)) void BigIntAdd(Operands& o) { o.c = o.a + o.b; }
__attribute__((noinline)) void GmpAdd(Operands& o) { mpz_add(o.rc, o.ra, o.rb); }
__attribute__((noinline)) void BigIntMul(Operands& o) { o.c = o.a * o.b; }
__attribute__((noinline)) void GmpMul(Operands& o) { mpz_mul(o.rc, o.ra, o.rb); }

void BM_BigIntAdd(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BigIntAdd(o);
    benchmark::DoNotOptimize(o.c);
  }
}
void BM_GmpAdd(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    GmpAdd(o);
    benchmark::DoNotOptimize(o.rc);
  }
}
void BM_BigIntMul(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BigIntMul(o);
    benchmark::DoNotOptimize(o.c);
  }
}
void BM_GmpMul(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    GmpMul(o);
    benchmark::DoNotOptimize(o.rc);
  }
}
// A fresh value each time (BigInt c = a + b): GMP has to make one too.
void BM_BigIntAddNew(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BigInt c = o.a + o.b;
    benchmark::DoNotOptimize(c);
  }
}
void BM_GmpAddNew(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    mpz_t c;
    mpz_init(c);
    mpz_add(c, o.ra, o.rb);
    benchmark::DoNotOptimize(c);
    mpz_clear(c);
  }
}
// The compound operator (already at GMP's speed).
void BM_BigIntAddAssign(benchmark::State& state) {
  Operands o(static_cast<int>(state.range(0)));
  BigInt c = o.a;
  for (auto _ : state) {
    c += o.b;
    benchmark::DoNotOptimize(c);
  }
}

BENCHMARK(BM_BigIntAdd)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(BM_GmpAdd)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(BM_BigIntMul)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(BM_GmpMul)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(BM_BigIntAddNew)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(BM_GmpAddNew)->Arg(20)->Arg(40)->Arg(60);
BENCHMARK(BM_BigIntAddAssign)->Arg(20)->Arg(40)->Arg(60);

}  // namespace

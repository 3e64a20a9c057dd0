#!/usr/bin/env python3
"""Drillstone economy model: designs the balance tables and reports the pacing they give.

Not part of the build. Run it by hand after changing a design parameter below:

    python3 tools/tablegen/model/balance_model.py            # write assets/tables/*.json, print pacing
    python3 tools/tablegen/model/balance_model.py --check    # only simulate the shipped tables
    python3 tools/tablegen/model/balance_model.py --check --review   # are upgrades and quests worth it?

How it works
  * The drill table comes from smooth per-level growth rates (EARNING_GROWTH, PRICE_GROWTH)
    and the free-box spread (BOX_SPREAD).
  * Pass 1 plays the game with the stage and player level forced onto their target schedules
    (STAGE_DURATION, LEVEL_SCHEDULE) and records the gold dug and the experience earned.
    The stage reserves and the experience thresholds are read off that record, so that a
    player who plays like the model reaches each stage and level on schedule. Upgrade prices
    and level rewards are set from the income at the moment they are meant for.
  * Pass 2 plays the shipped tables with nothing forced, the way the game will run, and
    prints when each milestone is reached; assets/tables/README.md quotes it.

The model player plays actively: merges equal drills at once, keeps every working slot busy
with its highest drills, buys from the quick-buy strip the drill with the best price per
level-1 equivalent whenever it can afford it, throws away the lowest drill when the board is
full and it is worth little, opens every free box, claims every quest, spends fairystone on
drills two levels below its best, and saves for an upgrade step once it costs at most 5
minutes of income. The report adds two profiles that also take rewarded offers: "+ offers"
(double speed kept on, UFO rewards, gold boxes, multi-drill offers) and "+ free drill" (the
advertised free drill every 30 seconds as well).

Earnings follow the game exactly: every working drill earns DrillMultyplyDouble(2 x earning,
stage multiplier) per second; prices are GetDrillPrice (1.17 x count, linear) less the
discount; merges give the new level's exp.
"""
import bisect
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
TABLES = os.path.join(REPO, 'assets', 'tables')

MIN, HOUR, DAY = 60, 3600, 86400
START_GOLD = 20000

# ---------------------------------------------------------------- design parameters
LEVEL1_PRICE = 1000        # the tutorial buys two: 1000 + 1170 of the 20000 starting gold
LEVEL1_EARNING = 10        # gold per tick of a level-1 drill (20 gold a second while working)
# Per-level growth, (level, factor) anchors interpolated in log space.
EARNING_GROWTH = [(2, 2.3), (9, 2.15), (12, 1.92), (20, 1.92), (26, 2.1), (60, 2.1)]
PRICE_GROWTH = [(2, 2.6), (6, 3.2), (10, 3.9), (18, 3.9), (21, 2.4), (30, 2.15), (60, 2.25)]
# How far below the highest drill the free boxes (and the quick-buy strip) start.
BOX_SPREAD = [(5, 4), (10, 7), (15, 9), (20, 11), (30, 13), (40, 14), (60, 15)]
EXP_BASE, EXP_GROWTH = 2, 1.2            # experience of a merge into level L: 2 x 1.2^(L-1)
GEM_BASE, GEM_PER_LEVEL = 3, 1           # fairystone price of level L: 3 + L

# Player level n is reached at LEVEL_SCHEDULE(n) seconds of active play.
LEVEL_SCHEDULE = [(1, 1), (2, 40), (3, 240), (4, 360), (5, 540), (6, 780), (7, 1100), (8, 1500), (9, 2000),
                  (10, 2600), (15, 4 * HOUR), (20, 12 * HOUR), (25, DAY), (35, 5 * DAY), (50, 30 * DAY),
                  (75, 100 * DAY)]
LEVELS = 75
# A stage lasts STAGE_DURATION(t) seconds when it starts at t; the table covers two years.
STAGE_TABLE_SPAN = 2 * 365 * DAY
SALE_STEPS = [3 * k for k in range(11)]                                    # percent off, levels 0..10
SALE_STEP_TIMES = [HOUR, 2 * HOUR, 4 * HOUR, 8 * HOUR, 16 * HOUR, 32 * HOUR, 3 * DAY, 6 * DAY, 12 * DAY, 24 * DAY]
SALE_PRICE_SECONDS = 90                  # a discount step costs 90 s of income when it is meant to be bought
REST_CAPS = [2 * HOUR + k * HOUR for k in range(11)]                       # 2 h ... 12 h
REST_STEP_TIMES = [HOUR, 2 * HOUR, 4 * HOUR, 8 * HOUR, 16 * HOUR, 36 * HOUR, 3 * DAY, 6 * DAY, 12 * DAY, 24 * DAY]
REST_PRICE_SECONDS = 600                 # a rest-time step costs 10 minutes of income when it is meant to be bought
LEVEL_REWARD_SECONDS = lambda n: 120 if n <= 10 else 600
LEVEL_REWARD_FAIRY = lambda n: 5 if n <= 10 else 10 if n <= 30 else 15 if n <= 60 else 20

SIM_DAYS = 365
QUEST_WIDE_LIST_LEVEL = 21   # from this highest drill level the game keeps four quests active
BONUS_FAIRYSTONE = 3         # double speed, the UFO reward and the tripled offline reward cost 3


def stage_duration(t):
    d = max(150.0, 5.9 * t ** 0.564)
    if t > 10 * DAY:
        d = 5.9 * (10 * DAY) ** 0.564 * (t / (10 * DAY)) ** 0.9
    return d


# ---------------------------------------------------------------- the game's arithmetic
def cut4(x):
    return x // 10000 if x >= 0 else -((-x) // 10000)


def mul_double(v, f):
    return cut4(v * 100 * int(f * 100.0))


def drill_price(orig, n, sale):
    if n <= 0:
        return orig
    k = int(1.17 * 100.0 * n)
    return cut4(cut4(orig * 100 * k) * 100 * (100 - sale))


def free_drill_lv(m):
    if m < 8: return 0
    if m <= 13: return m - 4
    if m <= 22: return m - 5
    if m <= 50: return m - 6
    if m <= 52: return m - 7
    if m <= 54: return m - 8
    if m <= 57: return m - 9
    if m <= 60: return 48
    return 0


def stage_percent(s):
    """10 points per stage, nudged up where the fixed-point cut would lose a hundredth."""
    p = 10 * (s - 1)
    while int((p * 0.01 + 1.0) * 100.0) != p + 100:
        p += 1
    return p


# ---------------------------------------------------------------- helpers
def loginterp(anchors, x):
    xs = [a[0] for a in anchors]
    i = max(0, min(bisect.bisect_right(xs, x) - 1, len(anchors) - 2))
    (x0, y0), (x1, y1) = anchors[i], anchors[i + 1]
    f = (x - x0) / (x1 - x0)
    return math.exp(math.log(y0) + f * (math.log(y1) - math.log(y0)))


def linterp(anchors, x):
    xs = [a[0] for a in anchors]
    i = max(0, min(bisect.bisect_right(xs, x) - 1, len(anchors) - 2))
    (x0, y0), (x1, y1) = anchors[i], anchors[i + 1]
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0)


def sig(x, digits=3):
    """x rounded to `digits` significant digits (an int)."""
    x = int(x)
    if x <= 0:
        return 0
    q = 10 ** max(0, len(str(x)) - digits)
    return (x + q // 2) // q * q


def fmt_t(s):
    if s is None: return '-'
    if s < 120: return f'{s:.0f} s'
    if s < 2 * HOUR: return f'{s / 60:.0f} min'
    if s < 2 * DAY: return f'{s / 3600:.1f} h'
    return f'{s / 86400:.1f} d'


# ---------------------------------------------------------------- tables
class Tables:
    def __init__(self, drills, stages, levels, quests, sale, rest):
        self.drills, self.stages, self.levels = drills, stages, levels
        self.quests, self.sale, self.rest = quests, sale, rest

    def drill(self, lv):
        return self.drills[min(max(lv - 1, 0), len(self.drills) - 1)]

    @staticmethod
    def load(folder=TABLES):
        def rd(name):
            with open(os.path.join(folder, name + '.json'), encoding='utf-8') as f:
                return json.load(f)
        drills = [dict(lv=r['lv'], price=int(r['purchasePrice']), earning=int(r['earning']), gem=int(r['gemPrice']),
                       bmin=r['boxOpenMin'], bmax=r['boxOpenMax'], exp=r['exp']) for r in rd('drillData')]
        stages = [(r['earingUp'], int(r['goldReserve'])) for r in rd('stageData')]
        levels = [(r['needExp'], int(r['rewardGold']), r['rewardFairystone']) for r in rd('lvData')]
        quests = [(r['needLv'], r['needQuantity'], r['rewardQuantity']) for r in rd('quest')]
        sale = [(r['salePercent'], int(r['lvUpPrice'])) for r in rd('reduceDrillPrice')]
        rest = [(r['increasePercent'], r['maxRestTime'], int(r['lvUpPrice'])) for r in rd('increaseRestTimeEarn')]
        return Tables(drills, stages, levels, quests, sale, rest)


def drill_rows():
    rows, e, price = [], float(LEVEL1_EARNING), float(LEVEL1_PRICE)
    for L in range(1, 61):
        if L > 1:
            e *= loginterp(EARNING_GROWTH, L)
            price *= loginterp(PRICE_GROWTH, L)
        if L <= 5:
            bmin = 1
        else:
            bmin = max(1, int(math.floor(L - linterp(BOX_SPREAD, L) + 0.5)))
        bmax = min(L, bmin + (0 if L <= 2 else 1 if L <= 8 else 2))
        rows.append(dict(lv=L, price=sig(price), earning=sig(e), gem=GEM_BASE + GEM_PER_LEVEL * L, bmin=bmin, bmax=bmax,
                         exp=int(EXP_BASE * EXP_GROWTH ** (L - 1) + 0.5)))
    return rows


def quest_rows():
    # One quest per level. A second one per level is never reached by a running game (a claim
    # brings in a quest above the highest active level), and after a restart the list is built
    # from the lowest unclaimed quests: second quests of levels the player no longer makes would
    # block it. See review().
    rows = []
    for L in range(2, 61):
        q = 10 if L <= 5 else 5 if L <= 10 else 3 if L <= 20 else 2 if L <= 35 else 1
        rows.append((L, q, 5 + L // 3))
    return rows


def stage_times():
    ts = [0.0]
    while ts[-1] < STAGE_TABLE_SPAN:
        ts.append(ts[-1] + stage_duration(ts[-1]))
    return ts


def level_times():
    return [0.0] + [loginterp(LEVEL_SCHEDULE, n) for n in range(2, LEVELS + 1)]


# ---------------------------------------------------------------- the model player
class Player:
    ALL_OFFERS = frozenset({'speed', 'ufo', 'goldbox', 'freedrill', 'multi'})

    def __init__(self, T, ads=frozenset(), seed=1, forced=None, skip=(), restart_every=None):
        # ads: the rewarded offers the player takes ('speed', 'ufo', 'goldbox', 'freedrill', 'multi')
        self.T, self.ads, self.rng, self.forced = T, frozenset(ads), random.Random(seed), forced
        self.skip = skip  # upgrades the player never buys ('sale', 'rest'): for comparisons
        self.restart_every = restart_every  # the game is closed and opened again this often: the quest list is rebuilt
        self.t = 0
        self.gold, self.fs = START_GOLD, 0
        self.cnt = [0] * 64          # drills on the board by level
        self.counts = [0] * 64       # gold purchases by level
        self.m, self.lv, self.exp = 1, 1, 0
        self.stage, self.dug, self.cum_dug = 1, 0, 0
        self.sale_lv = self.rest_lv = 0
        self.quest_done = [False] * len(T.quests)
        self.quest_q = [0] * len(T.quests)
        self.quest_paid = []         # (time, fairystone) of every quest claimed
        self.gross = 0               # gold repeat purchases would have cost without the discount
        self.steps = {}              # (kind, level) -> (time, price, income, gross) when bought
        self.gross_trace = []        # (time, gross) once a model minute
        self.active = []
        self.build_active()
        self.first = {}
        self.box_timer = self.gold_box_timer = self.free_ad_timer = 0
        self.ufo_timer, self.five = 65, 0
        self.multi_counter = self.multi_day = self.multi_given = 0
        self.trace = []
        self.level_income = {}

    # quests: the active list and its march upwards
    def quest_limit(self):
        return 4 if self.m >= QUEST_WIDE_LIST_LEVEL else 3

    def build_active(self):
        self.active, last = [], 0
        for i, q in enumerate(self.T.quests):
            if q[0] == last or self.quest_done[i]:
                continue
            self.active.append(i)
            last = q[0]
            if len(self.active) >= self.quest_limit():
                break

    def top_up_active(self):
        """The game widens the list at once when the highest drill reaches the wider limit."""
        while len(self.active) < self.quest_limit():
            top = max((self.T.quests[j][0] for j in self.active), default=0)
            nxt = next((j for j, q in enumerate(self.T.quests) if q[0] > top and not self.quest_done[j]), None)
            if nxt is None:
                return
            self.active.append(nxt)

    def quest_add(self, lv):
        for i in self.active:
            if self.T.quests[i][0] == lv:
                self.quest_q[i] = min(self.quest_q[i] + 1, self.T.quests[i][1])
                if self.quest_q[i] >= self.T.quests[i][1]:
                    self.fs += self.T.quests[i][2]
                    self.quest_paid.append((self.t, self.T.quests[i][2]))
                    self.quest_done[i] = True
                    top = max(self.T.quests[j][0] for j in self.active)
                    self.active.remove(i)
                    for j, q in enumerate(self.T.quests):
                        if q[0] > top and not self.quest_done[j]:
                            self.active.append(j)
                            break
                return

    # board
    def cells(self): return min(self.lv + 3, 13)
    def slots(self): return min(self.lv + 1, 10)
    def total(self): return sum(self.cnt)
    def free_cell(self): return self.cells() - self.total() > 0

    def add_drill(self, lv):
        self.cnt[lv] += 1
        self.note_max(lv)
        self.merge()

    def note_max(self, lv):
        if lv > self.m:
            self.m = lv
            self.first.setdefault(('drill', lv), self.t)
            self.top_up_active()

    def merge(self):
        for L in range(1, 62):
            while self.cnt[L] >= 2:
                self.cnt[L] -= 2
                self.cnt[L + 1] += 1
                self.note_max(L + 1)
                self.exp += self.T.drill(L + 1)['exp']
                self.quest_add(L + 1)
                self.check_level()

    def check_level(self):
        if self.forced:
            return
        for L in range(len(self.T.levels), 0, -1):
            if self.exp >= self.T.levels[L - 1][0]:
                if L > self.lv:
                    self.level_up(L)
                return

    def level_up(self, L, gold=None):
        self.lv = L
        row = self.T.levels[L - 1]
        self.gold += row[1] if gold is None else gold
        self.fs += row[2]
        self.first.setdefault(('lv', L), self.t)

    def working(self):
        out, s = [], self.slots()
        for L in range(61, 0, -1):
            out.extend([L] * min(self.cnt[L], s - len(out)))
            if len(out) >= s:
                break
        return out

    def stage_mult(self):
        return self.T.stages[min(self.stage, len(self.T.stages)) - 1][0] * 0.01 + 1.0

    def income(self):
        mult = self.stage_mult()
        return sum(mul_double(2 * self.T.drill(L)['earning'], mult) for L in self.working())

    def make_room(self, lv):
        """A free cell for a drill of level lv, throwing away the lowest idle drill if it is lower."""
        if self.free_cell():
            return True
        low = self.lowest_idle()
        if low is None or low >= lv:
            return False
        self.cnt[low] -= 1
        return True

    def sale(self):
        return self.T.sale[self.sale_lv][0]

    def lowest_idle(self):
        """The lowest level on the board that is not working, or None."""
        busy = {}
        for L in self.working():
            busy[L] = busy.get(L, 0) + 1
        for L in range(1, 62):
            if self.cnt[L] - busy.get(L, 0) > 0:
                return L
        return None

    def best_buy(self, above=0):
        """The strip level (above `above`) with the lowest price per level-1 equivalent."""
        b = self.T.drill(self.m)['bmin']
        best = None
        for L in range(max(b, above + 1), max(b, self.m - 4) + 1):
            p = drill_price(self.T.drill(L)['price'], self.counts[L], self.sale())
            v = 2 ** (L - 1) / p
            if best is None or v > best[0]:
                best = (v, L, p)
        return best

    def shop(self, inc):
        # an upgrade step worth saving for: at most 5 minutes of income
        for kind in ('sale', 'rest'):
            if kind in self.skip:
                continue
            lvl = self.sale_lv if kind == 'sale' else self.rest_lv
            if lvl >= 10:
                continue
            price = self.T.sale[lvl][1] if kind == 'sale' else self.T.rest[lvl][2]
            if price <= inc * 300:
                if self.gold < price:
                    return  # saving
                self.gold -= price
                if kind == 'sale': self.sale_lv += 1
                else: self.rest_lv += 1
                self.first.setdefault((kind, lvl + 1), self.t)
                self.steps.setdefault((kind, lvl + 1), (self.t, price, inc, self.gross))
        L = self.m - 2
        if L >= 2 and self.fs >= self.T.drill(L)['gem'] and self.make_room(L):
            self.fs -= self.T.drill(L)['gem']
            self.add_drill(L)
        for _ in range(500):
            # on a full board only a drill above the lowest idle one is worth its place
            best = self.best_buy() if self.free_cell() else self.best_buy(self.lowest_idle() or 99)
            if best is None or self.gold < best[2]:
                break
            _, L, p = best
            if not self.make_room(L):
                break
            self.gold -= p
            if self.counts[L] > 0:
                self.gross += drill_price(self.T.drill(L)['price'], self.counts[L], 0)
            self.counts[L] += 1
            self.quest_add(L)
            if 'multi' in self.ads:
                self.multi_offer(L)
            self.add_drill(L)

    def multi_offer(self, L):
        m = self.m
        if not (m - 7 <= L <= m - 4) or self.multi_given >= 3:
            return
        self.multi_counter += 1
        if self.multi_counter >= 10:
            self.multi_counter = 0
            self.multi_given += 1
            for _ in range({m - 4: 2, m - 5: 4, m - 6: 8, m - 7: 16}[L]):
                if self.free_cell():
                    self.add_drill(L)

    def step(self, dt):
        if self.restart_every and int((self.t + dt) // self.restart_every) > int(self.t // self.restart_every):
            self.build_active()
        inc = self.income()
        speed = 2 if 'speed' in self.ads else 1
        ufo = 5 if self.five > 0 else 1
        self.gold += inc * dt * speed * ufo
        dug = inc * dt * speed
        self.cum_dug += dug
        self.t += dt
        if self.forced:
            st, lt = self.forced
            self.stage = bisect.bisect_right(st, self.t)
            n = bisect.bisect_right(lt, self.t)
            while self.lv < n:
                g = sig(inc * LEVEL_REWARD_SECONDS(self.lv + 1), 2)
                self.level_income[self.lv + 1] = g
                self.level_up(self.lv + 1, gold=g)
            self.trace.append((self.t, self.cum_dug, self.exp, inc))
        elif self.stage < len(self.T.stages):
            # the last stage never ends
            self.dug += dug
            if self.dug > self.T.stages[self.stage - 1][1]:
                self.stage += 1
                self.dug = 0
                self.first.setdefault(('stage', self.stage), self.t)
        if self.lv >= 3:
            self.box_timer += dt
            while self.box_timer >= 30:
                self.box_timer -= 30
                if self.free_cell():
                    row = self.T.drill(self.m)
                    self.add_drill(row['bmax'] if self.rng.random() < 0.2 else row['bmin'])
        if self.ads:
            self.ad_step(dt)
        self.shop(inc)
        if not self.gross_trace or self.t - self.gross_trace[-1][0] >= 60:
            self.gross_trace.append((self.t, self.gross))

    def ad_step(self, dt):
        if self.five > 0:
            self.five -= dt
        self.ufo_timer -= dt
        if 'ufo' in self.ads and self.ufo_timer <= 0:
            self.ufo_timer = self.rng.randint(60, 70) + 5
            if self.five > 0 or self.rng.random() < 0.5:
                for _ in range(4):
                    if self.free_cell():
                        self.add_drill(self.T.drill(self.m)['bmax'])
            else:
                self.five = 60
        if 'goldbox' in self.ads and self.lv >= 3:
            self.gold_box_timer += dt
            if self.gold_box_timer >= 480:
                self.gold_box_timer = 0
                self.gold += 1200 * sum(self.T.drill(L)['earning'] * self.cnt[L] for L in range(1, 62))
        if 'freedrill' in self.ads and self.m >= 8:
            self.free_ad_timer += dt
            while self.free_ad_timer >= 30:
                self.free_ad_timer -= 30
                L = free_drill_lv(self.m)
                if L > 0 and self.free_cell():
                    self.add_drill(L)
        self.multi_day += dt
        if self.multi_day > DAY:
            self.multi_day = self.multi_given = 0

    def tutorial(self):
        p0 = self.T.drill(1)['price']
        p1 = drill_price(p0, 1, 0)
        assert self.gold >= p0 + p1, 'the starting gold must buy two level-1 drills'
        self.gold -= p0 + p1
        self.counts[1] = 2
        for _ in range(2):
            self.quest_add(1)
            self.add_drill(1)
        assert self.m == 2, 'the tutorial merge must make a new highest drill'
        self.add_drill(2)  # the tutorial's boxed level-2 drill

    def run(self, until):
        self.tutorial()
        while self.t < until:
            self.step(1 if self.t < 2 * DAY else 10 if self.t < 14 * DAY else 60)
        return self


# ---------------------------------------------------------------- design
def design():
    drills = drill_rows()
    st, lt = stage_times(), level_times()
    stages0 = [(stage_percent(s), 0) for s in range(1, len(st) + 1)]
    levels0 = [(0, 0, LEVEL_REWARD_FAIRY(n)) for n in range(1, LEVELS + 1)]
    never = 10 ** 60
    T = Tables(drills, stages0, levels0, quest_rows(), [(p, never) for p in SALE_STEPS], [(0, c, never) for c in REST_CAPS])
    p = Player(T, forced=(st, lt)).run(SIM_DAYS * DAY)
    times = [x[0] for x in p.trace]

    def at(t, i):
        return p.trace[min(bisect.bisect_left(times, t), len(p.trace) - 1)][i]

    # stage reserves: the gold dug during each stage's scheduled time
    stages = []
    for s in range(1, len(st) + 1):
        t0, t1 = st[s - 1], st[s] if s < len(st) else st[-1] + stage_duration(st[-1])
        if t1 <= times[-1]:
            reserve = at(t1, 1) - at(t0, 1)
        else:  # past the model's horizon only the stage multiplier still grows
            prev = stages[-1][1]
            reserve = prev * (t1 - t0) / (st[s - 1] - st[s - 2]) * (stage_percent(s) + 100) / (stage_percent(s - 1) + 100)
        stages.append((stage_percent(s), max(sig(reserve), stages[-1][1] if stages else 0)))
    levels = []
    for n in range(1, LEVELS + 1):
        need = 0 if n == 1 else int(at(lt[n - 1], 2))
        need = max(need, levels[-1][0] + 1) if levels else 0
        levels.append((sig(need, 3) if n > 1 else 0, p.level_income.get(n, levels[-1][1] if levels else 0), LEVEL_REWARD_FAIRY(n)))
    for i in range(1, len(levels)):  # rounding must keep the curve rising
        if levels[i][0] <= levels[i - 1][0]:
            levels[i] = (levels[i - 1][0] + 1,) + levels[i][1:]
    sale = [(SALE_STEPS[k], sig(at(SALE_STEP_TIMES[k], 3) * SALE_PRICE_SECONDS, 2) if k < 10 else 0) for k in range(11)]
    rest = [(round((REST_CAPS[k] / REST_CAPS[0] - 1) * 100), REST_CAPS[k],
             sig(at(REST_STEP_TIMES[k], 3) * REST_PRICE_SECONDS, 2) if k < 10 else 0) for k in range(11)]
    # the last row's price is never paid (level 10 is the top); keep it equal to the previous
    sale[10] = (sale[10][0], sale[9][1])
    rest[10] = rest[10][:2] + (rest[9][2],)
    assert levels[-1][0] < 2 ** 31, 'experience must fit a 32-bit int'
    return Tables(drills, stages, levels, quest_rows(), sale, rest)


def write(T):
    def dump(name, rows):
        with open(os.path.join(TABLES, name + '.json'), 'w', encoding='utf-8') as f:
            f.write('[\n' + ',\n'.join('  ' + json.dumps(r, ensure_ascii=False) for r in rows) + '\n]\n')
    dump('drillData', [{"lv": d['lv'], "purchasePrice": str(d['price']), "earning": str(d['earning']), "gemPrice": str(d['gem']),
                        "boxOpenMin": d['bmin'], "boxOpenMax": d['bmax'], "exp": d['exp']} for d in T.drills])
    dump('stageData', [{"stage": i + 1, "earingUp": p, "goldReserve": str(r)} for i, (p, r) in enumerate(T.stages)])
    dump('lvData', [{"lv": i + 1, "rewardGold": str(g), "rewardFairystone": f, "needExp": e} for i, (e, g, f) in enumerate(T.levels)])
    dump('quest', [{"num": i, "needLv": L, "needQuantity": q, "rewardQuantity": r} for i, (L, q, r) in enumerate(T.quests)])
    dump('reduceDrillPrice', [{"lv": k, "salePercent": p, "lvUpPrice": str(c)} for k, (p, c) in enumerate(T.sale)])
    dump('increaseRestTimeEarn', [{"lv": k, "increasePercent": i, "maxRestTime": c, "lvUpPrice": str(pr)}
                                  for k, (i, c, pr) in enumerate(T.rest)])


def report(T):
    base = Player(T).run(SIM_DAYS * DAY)
    ads = Player(T, ads=Player.ALL_OFFERS - {'freedrill'}).run(120 * DAY)
    free = Player(T, ads=Player.ALL_OFFERS).run(10 * DAY)
    print('milestone                  active   + offers  + free drill')
    rows = [('player level', n) for n in (2, 3, 5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 75)] + \
           [('stage', s) for s in (2, 3, 5, 10, 20, 50, 100, 150, 200, 250)] + \
           [('drill level', m) for m in (5, 8, 10, 12, 15, 18, 20, 25, 30, 35, 40, 45, 50, 55, 60)] + \
           [('discount step', k) for k in range(1, 11)] + [('rest-time step', k) for k in range(1, 11)]
    keys = {'player level': 'lv', 'stage': 'stage', 'drill level': 'drill', 'discount step': 'sale', 'rest-time step': 'rest'}
    for label, n in rows:
        k = (keys[label], n)
        print(f'{label + " " + str(n):22} {fmt_t(base.first.get(k)):>10} {fmt_t(ads.first.get(k)):>10} {fmt_t(free.first.get(k)):>10}')
    print(f'stages in the table: {len(T.stages)}; model at {SIM_DAYS} d: stage {base.stage}, level {base.lv}, drill {base.m}')


def review(T, base=None):
    """Are the upgrade steps worth buying when the player meets them, and do the quests pay
    for a 3-fairystone bonus every few minutes of early play?"""
    base = base or Player(T).run(60 * DAY)
    print()
    print('upgrade step   bought at  price/income  pays back')
    for kind in ('sale', 'rest'):
        for k in range(1, 11):
            step = base.steps.get((kind, k))
            if step is None:
                print(f'{kind} {k:2}        never')
                continue
            t, price, inc, gross0 = step
            if kind == 'sale':
                # the step's share of every later repeat purchase: (s_k - s_k-1) percent of its list price
                share = (T.sale[k][0] - T.sale[k - 1][0]) / 100
                back = None
                for (tb, g) in base.gross_trace:
                    if tb >= t and (g - gross0) * share >= price:
                        back = tb - t
                        break
                pays = fmt_t(back) if back is not None else '-'
            else:
                # one absence that reaches the new cap pays an hour more: half a second of the
                # displayed earning (a quarter of the income) for each of its seconds
                extra = (T.rest[k][1] - T.rest[k - 1][1]) * inc / 4
                pays = f'one long absence pays {extra / price:.1f} x'
            print(f'{kind} {k:2}   {fmt_t(t):>12} {price / max(inc, 1) / 60:9.1f} min  {pays}')
    print()
    print('quests: fairystone claimed   by 10 min  30 min   1 h    3 h   minutes per 3 fairystone in the first hour')
    def upto(limit):
        return sum(r for (t, r) in base.quest_paid if t <= limit)
    hour = upto(HOUR)
    per3 = 60 * BONUS_FAIRYSTONE / hour if hour else float('inf')
    print(f'                            {upto(10 * MIN):7} {upto(30 * MIN):7} {hour:6} {upto(3 * HOUR):6}   {per3:.1f}')
    gaps = [b[0] - a[0] for a, b in zip(base.quest_paid, base.quest_paid[1:]) if b[0] <= HOUR]
    if gaps:
        print(f'quests claimed in the first hour: {sum(1 for (t, _) in base.quest_paid if t <= HOUR)}, '
              f'longest wait between two claims {fmt_t(max(gaps))}')
    # A player who spends the quests' fairystone on one 3-fairystone bonus every few minutes,
    # from the first claim on: when does the purse run dry?
    for every in (3 * MIN, 5 * MIN, 10 * MIN):
        paid, i, fs, t = base.quest_paid, 0, 0, base.quest_paid[0][0] if base.quest_paid else 0
        while t < base.t:
            while i < len(paid) and paid[i][0] <= t:
                fs += paid[i][1]
                i += 1
            if fs < BONUS_FAIRYSTONE:
                break
            fs -= BONUS_FAIRYSTONE
            t += every
        print(f'quests alone pay a bonus every {every // MIN:2} min until {fmt_t(t)}')
    # The game is closed and opened again: the list is built afresh from the lowest unclaimed quests.
    again = Player(T, restart_every=20 * MIN).run(3 * HOUR)
    got = lambda p, limit: sum(r for (t, r) in p.quest_paid if t <= limit)
    print(f'with a restart every 20 min: {got(again, HOUR)} fairystone by 1 h, {got(again, 3 * HOUR)} by 3 h '
          f'(without: {got(base, HOUR)}, {got(base, 3 * HOUR)}); active then: '
          f'{[T.quests[i][:2] for i in again.active]}')


if __name__ == '__main__':
    if '--check' not in sys.argv:
        write(design())
    T = Tables.load()
    if '--review' in sys.argv:
        review(T)
    else:
        report(T)

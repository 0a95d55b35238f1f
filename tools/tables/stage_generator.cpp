// The stage generator. Every obstacle on the playable ground is placed only when the ground
// left open stays one connected region, so no wave can stand where the player cannot follow.
#include "tables/stage_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "formats/stage_files.h"
#include "image/tile_codes.h"
#include "tables/enemy_kinds.h"
#include "tables/stage_geometry.h"

namespace velkan::tables {
namespace {

namespace tiles = velkan::image::tiles;
using formats::stage_files::kPlayerStart;
using namespace enemy;

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 engine_;
};

struct Cell {
    int x = 0;
    int y = 0;
};

double Distance(Cell a, Cell b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
int Chebyshev(Cell a, Cell b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

enum class Ground : std::uint8_t { Plain, Path, Water, Cliff };

// Enemies that stand still or hang back and must not start close to the player.
double KeepAwayFromStart(int id) {
    switch (id) {
    case kTurret:
    case kBombTurret:
        return 11; // turrets act within 320 px
    case kGolem:
    case kNest:
        return 16; // 500 px
    case kHunter:
        return 19; // 600 px
    case kBoss:
        return 12;
    default:
        return 0;
    }
}

bool IsTurret(int id) {
    return id == kTurret || id == kBombTurret;
}
bool IsSetPiece(int id) {
    return id == kGolem || id == kNest || id == kHunter || id == kBoss;
}

// Tower kinds every tower sheet draws. Kind 201 is left out: it explodes or releases enemies
// on some sheets, and is placed on purpose as a barrel or a hut. The indestructible kinds
// (409, 509, 609, 717) stay beyond the clamp border.
constexpr std::array<int, 31> kFieldKinds = {101, 102, 103, 202, 203, 204, 205, 206, 207, 208, 301,
                                             302, 303, 304, 305, 306, 307, 401, 402, 403, 404, 405,
                                             406, 407, 501, 502, 503, 504, 601, 602, 610};
// Trees and larger buildings for the scenery around the field.
constexpr std::array<int, 24> kSceneryKinds = {308, 309, 310, 411, 412, 413, 414, 415,
                                               416, 511, 512, 513, 514, 515, 516, 613,
                                               614, 615, 104, 105, 106, 107, 108, 409};

class StageBuilder {
public:
    explicit StageBuilder(const StagePlan& plan)
        : plan_(plan), random_(static_cast<std::uint32_t>(plan.number) * 7919u + 17u) {
        stage_.number = plan.number;
        stage_.tileSet = plan.tileSet;
        stage_.Resize(plan.width, plan.height);
        ground_.assign(stage_.tiles.size(), Ground::Plain);
        reserved_.assign(stage_.tiles.size(), false);
    }

    Stage Build() {
        PaintGround();
        if (plan_.features & kPillars) {
            BuildBossArena();
        } else {
            ChooseStart();
            LayPath();
            PlaceFieldObstacles();
            PlaceBorderDecoration();
            PlaceWaves();
        }
        FinishTiles();
        return stage_;
    }

private:
    int Left() const { return kClampBorder; }
    int Top() const { return kClampBorder; }
    int Right() const { return stage_.width - 1 - kClampBorder; }
    int Bottom() const { return stage_.height - 1 - kClampBorder; }
    int FieldSize() const { return std::min(Right() - Left(), Bottom() - Top()) + 1; }
    std::size_t Index(Cell c) const { return static_cast<std::size_t>(c.y) * stage_.width + c.x; }
    int Sheet() const { return plan_.tileSet; }
    int TowerId(int kind) const { return Sheet() * 1000 + kind; }

    void PaintGround() {
        for (int y = 0; y < stage_.height; ++y) {
            for (int x = 0; x < stage_.width; ++x) {
                int code = tiles::kGround;
                if (random_.Chance(8)) {
                    code = tiles::kDecor + random_.Below(tiles::kDecorVariants);
                } else if (random_.Chance(45)) {
                    code = tiles::kGround + random_.Below(tiles::kGroundVariants);
                }
                stage_.Tile(x, y) = code;
            }
        }
    }

    void Reserve(Cell centre, int radius) {
        for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
            for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
                if (stage_.Inside(x, y)) reserved_[Index({x, y})] = true;
            }
        }
    }

    void ChooseStart() {
        const int corner = random_.Below(4);
        start_.x = (corner & 1) ? Right() - 2 : Left() + 2;
        start_.y = (corner & 2) ? Bottom() - 2 : Top() + 2;
        stage_.Enemy(start_.x, start_.y) = kPlayerStart;
        Reserve(start_, 2);
    }

    void MarkPath(int x, int y) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                const int px = x + dx, py = y + dy;
                if (!stage_.Inside(px, py) || !stage_.InClamp(px, py)) continue;
                ground_[Index({px, py})] = Ground::Path;
                reserved_[Index({px, py})] = true;
            }
        }
    }

    // A two-cell path from the start to the far corner in a staircase, which reads as a road
    // running straight down or across the screen: a way through that obstacles keep clear.
    void LayPath() {
        const Cell far{Left() + Right() - start_.x, Top() + Bottom() - start_.y};
        Cell c = start_;
        MarkPath(c.x, c.y);
        while (c.x != far.x || c.y != far.y) {
            const bool stepX = c.y == far.y || (c.x != far.x && random_.Chance(50));
            if (stepX) {
                c.x += far.x > c.x ? 1 : -1;
            } else {
                c.y += far.y > c.y ? 1 : -1;
            }
            MarkPath(c.x, c.y);
        }
    }

    // --- obstacles -----------------------------------------------------------------------

    struct Piece {
        Cell cell;
        int id;
        Ground ground;
    };

    // Whether the open cells of the clamp region are all reachable from the start.
    bool OpenGroundConnected() const {
        const std::vector<bool> blocked = BlockedCells(stage_);
        if (blocked[Index(start_)]) return false;
        const std::vector<bool> reached = ReachableCells(stage_, start_.x, start_.y);
        for (int y = Top(); y <= Bottom(); ++y) {
            for (int x = Left(); x <= Right(); ++x) {
                const std::size_t i = Index({x, y});
                if (!blocked[i] && !reached[i]) return false;
            }
        }
        return true;
    }

    // Cells of the new piece need `spacing` free cells around them (other pieces' records).
    bool RoomFor(const std::vector<Piece>& pieces, int spacing, bool inField) const {
        for (const Piece& piece : pieces) {
            const Cell c = piece.cell;
            if (!stage_.Inside(c.x, c.y) || stage_.InClamp(c.x, c.y) != inField) return false;
            if (reserved_[Index(c)] || stage_.Tower(c.x, c.y) != 0) return false;
            for (int y = c.y - spacing; y <= c.y + spacing; ++y) {
                for (int x = c.x - spacing; x <= c.x + spacing; ++x) {
                    if (stage_.Inside(x, y) && stage_.Tower(x, y) != 0) return false;
                }
            }
        }
        return true;
    }

    // Places the piece when it has room and keeps the open ground connected; returns the
    // records it took (0 when refused).
    int TryPlace(const std::vector<Piece>& pieces, int spacing, bool inField) {
        if (pieces.empty() || !RoomFor(pieces, spacing, inField)) return 0;
        for (const Piece& piece : pieces) {
            stage_.Tower(piece.cell.x, piece.cell.y) = piece.id;
        }
        if (!OpenGroundConnected()) {
            for (const Piece& piece : pieces)
                stage_.Tower(piece.cell.x, piece.cell.y) = 0;
            return 0;
        }
        for (const Piece& piece : pieces) {
            if (piece.ground != Ground::Plain) ground_[Index(piece.cell)] = piece.ground;
        }
        return static_cast<int>(pieces.size());
    }

    Cell RandomFieldCell(int margin) {
        return {random_.Between(Left() + margin, Right() - margin),
                random_.Between(Top() + margin, Bottom() - margin)};
    }

    std::vector<Piece> Blob(Cell centre, int radiusX, int radiusY, int id, Ground ground) const {
        std::vector<Piece> pieces;
        for (int y = centre.y - radiusY; y <= centre.y + radiusY; ++y) {
            for (int x = centre.x - radiusX; x <= centre.x + radiusX; ++x) {
                const double u = static_cast<double>(x - centre.x) / (radiusX + 0.5);
                const double v = static_cast<double>(y - centre.y) / (radiusY + 0.5);
                if (u * u + v * v <= 1.0) pieces.push_back({{x, y}, id, ground});
            }
        }
        return pieces;
    }

    // Spends up to `budget` records on pieces made by `make`; gives back what is left.
    template <typename Make>
    int Spend(int budget, int spacing, bool inField, int attempts, Make make) {
        for (int attempt = 0; attempt < attempts && budget > 0; ++attempt) {
            const std::vector<Piece> pieces = make(budget);
            if (static_cast<int>(pieces.size()) > budget) continue;
            budget -= TryPlace(pieces, spacing, inField);
        }
        return budget;
    }

    void PlaceFieldObstacles() {
        const unsigned f = plan_.features;
        int budget = std::max(4, plan_.towers * 55 / 100);
        const int maxRadius = std::max(1, FieldSize() / 14);
        if (f & kPond) {
            const int share = std::max(5, budget * 35 / 100);
            const int left = Spend(share, 2, true, 60, [&](int room) {
                // Shrink the pond until it fits what is left of the share.
                int rx = random_.Between(1, maxRadius + 1);
                int ry = random_.Between(0, maxRadius + 1);
                const Cell centre = RandomFieldCell(2);
                auto blob = Blob(centre, rx, ry, 2, Ground::Water);
                while (static_cast<int>(blob.size()) > room && rx + ry > 1) {
                    (rx >= ry ? rx : ry) -= 1;
                    blob = Blob(centre, rx, ry, 2, Ground::Water);
                }
                return blob;
            });
            budget -= share - left;
        }
        if (f & kRocks) {
            const int share = budget * 30 / 100;
            const int left = Spend(share, 2, true, 60, [&](int room) {
                std::vector<Piece> rock;
                Cell c = RandomFieldCell(1);
                const int size = std::min(room, random_.Between(1, 4));
                for (int i = 0; i < size; ++i) {
                    rock.push_back({c, 1, Ground::Cliff});
                    (random_.Chance(50) ? c.x : c.y) += 1;
                }
                return rock;
            });
            budget -= share - left;
        }
        if (f & kFences) {
            const int share = budget * 40 / 100;
            const int left = Spend(share, 2, true, 60, [&](int room) {
                std::vector<Piece> fence;
                const Cell c = RandomFieldCell(1);
                const bool alongX = random_.Chance(50);
                const int id = TowerId(701 + random_.Below(4));
                const int length = std::min(room, random_.Between(3, 6));
                for (int i = 0; i < length; ++i) {
                    fence.push_back(
                        {{c.x + (alongX ? i : 0), c.y + (alongX ? 0 : i)}, id, Ground::Plain});
                }
                return fence;
            });
            budget -= share - left;
        }
        // Barrels and huts stand well away from the start.
        auto placeFar = [&](int count, double minimum, int spacing) {
            int placed = 0;
            for (int attempt = 0; attempt < 120 && placed < count; ++attempt) {
                const Cell c = RandomFieldCell(1);
                if (Distance(c, start_) < minimum) continue;
                placed += TryPlace({{c, TowerId(201), Ground::Plain}}, spacing, true);
            }
            return placed;
        };
        if ((f & kBarrels) && IsExplosiveSheet(Sheet())) {
            budget -= placeFar(plan_.number < 10 ? 3 : 2 + plan_.number / 15, 8, 2);
        }
        if ((f & kHuts) && IsHutSheet(Sheet())) {
            budget -= placeFar(plan_.number < 20 ? 3 : 2, 9, 3);
        }
        Spend(budget, 3, true, 120, [&](int) {
            const Cell c = RandomFieldCell(1);
            if (Distance(c, start_) < 5) return std::vector<Piece>{};
            const bool tree = random_.Chance(25);
            const int kind = tree
                                 ? kSceneryKinds[random_.Below(15)]
                                 : kFieldKinds[random_.Below(static_cast<int>(kFieldKinds.size()))];
            return std::vector<Piece>{{c, TowerId(kind), Ground::Plain}};
        });
    }

    // How far outside the clamp region a cell lies (0 inside).
    int BorderDepth(Cell c) const {
        const int dx = std::max({Left() - c.x, c.x - Right(), 0});
        const int dy = std::max({Top() - c.y, c.y - Bottom(), 0});
        return std::max(dx, dy);
    }

    // Buildings, water and rock beyond the clamp border, where no actor stands: scenery seen
    // from the edge of the field.
    void PlaceBorderDecoration() {
        int total = 0;
        for (const int id : stage_.towers)
            total += id != 0;
        auto borderCell = [&](int minDepth, int maxDepth) {
            for (;;) {
                const Cell c{random_.Below(stage_.width), random_.Below(stage_.height)};
                const int depth = BorderDepth(c);
                if (depth >= minDepth && depth <= maxDepth) return c;
            }
        };
        // Tiles only: nothing walks there.
        const int scenery = 2 + FieldSize() / 12;
        for (int i = 0; i < scenery; ++i) {
            const bool water = (plan_.features & kPond) ? random_.Chance(60) : random_.Chance(25);
            const auto blob = Blob(borderCell(3, 10), random_.Between(1, 3), random_.Between(1, 3),
                                   0, water ? Ground::Water : Ground::Cliff);
            for (const Piece& piece : blob) {
                if (stage_.Inside(piece.cell.x, piece.cell.y) && BorderDepth(piece.cell) >= 2) {
                    ground_[Index(piece.cell)] = piece.ground;
                }
            }
        }
        int budget = plan_.towers - total;
        for (int attempt = 0; attempt < 4000 && budget > 0; ++attempt) {
            const Cell c = borderCell(2, 7);
            if (ground_[Index(c)] != Ground::Plain) continue;
            const int kind =
                random_.Chance(60)
                    ? kSceneryKinds[random_.Below(static_cast<int>(kSceneryKinds.size()))]
                    : kFieldKinds[random_.Below(static_cast<int>(kFieldKinds.size()))];
            budget -= TryPlace({{c, TowerId(kind), Ground::Plain}}, 2, false);
        }
    }

    // --- waves ---------------------------------------------------------------------------

    // The ordinary kinds this stage and the ones before it introduce.
    std::vector<int> IntroducedKinds() const {
        std::vector<int> kinds;
        for (const StagePlan& earlier : StagePlans()) {
            if (earlier.number > plan_.number) break;
            for (const int id : earlier.newKinds) {
                if (id != 0 && !IsSetPiece(id) &&
                    std::find(kinds.begin(), kinds.end(), id) == kinds.end()) {
                    kinds.push_back(id);
                }
            }
        }
        return kinds;
    }

    int KindWeight(int id) const {
        for (const int fresh : plan_.newKinds) {
            if (fresh == id) return 40;
        }
        for (const StagePlan& earlier : StagePlans()) {
            if (earlier.number < plan_.number && earlier.number >= plan_.number - 2) {
                for (const int fresh : earlier.newKinds) {
                    if (fresh == id) return 20;
                }
            }
        }
        const bool weak = id == kImp || id == kRaider || id == kSlime || id == kBat;
        return weak ? std::max(3, 10 - plan_.number / 5) : 10;
    }

    // The enemies of each wave, set-pieces first.
    std::vector<std::vector<int>> ComposeWaves() {
        const unsigned f = plan_.features;
        std::vector<std::vector<int>> waves(static_cast<std::size_t>(plan_.waves));
        std::vector<int>& last = waves.back();
        if (f & kMiniBossLast) last.push_back(kGolem);
        if (f & kHunterLast) last.push_back(kHunter);
        if (f & kNestLast) last.push_back(kNest);
        const bool lastAlone = last.size() == 1 && last[0] == kGolem && plan_.number <= 15;
        const bool heavyLeads = (f & kLeadHeavy) != 0;
        const std::vector<int> kinds = IntroducedKinds();
        if (heavyLeads) {
            for (const int id : plan_.newKinds) {
                if (IsLargeKind(id)) last.insert(last.begin(), id);
            }
        }
        const int ordinaryWaves = plan_.waves - (lastAlone ? 1 : 0);
        // Extra golems and hunters join the later ordinary waves.
        for (int i = 0; i < plan_.extraMiniBosses + plan_.extraHunters; ++i) {
            const int wave = ordinaryWaves / 2 + random_.Below(std::max(1, ordinaryWaves / 2));
            waves[static_cast<std::size_t>(wave)].push_back(i < plan_.extraMiniBosses ? kGolem
                                                                                      : kHunter);
        }
        // Each new kind shows up early, twice.
        for (const int id : plan_.newKinds) {
            if (id == 0 || IsSetPiece(id) || (heavyLeads && IsLargeKind(id))) continue;
            waves[static_cast<std::size_t>(std::min(1, ordinaryWaves - 1))].push_back(id);
            waves[static_cast<std::size_t>(std::min(2, ordinaryWaves - 1))].push_back(id);
        }
        // Wave sizes rise gently: the last ordinary wave is 1.6 times the first. What the
        // waves already hold counts towards their size.
        const int ordinaryTotal = std::max(ordinaryWaves, plan_.enemies - (lastAlone ? 1 : 0));
        auto waveWeight = [&](int w) { return 10 + 6 * w / std::max(1, ordinaryWaves - 1); };
        int weightSum = 0;
        for (int w = 0; w < ordinaryWaves; ++w)
            weightSum += waveWeight(w);
        std::vector<int> sizes(static_cast<std::size_t>(ordinaryWaves));
        int given = 0;
        for (int w = 0; w < ordinaryWaves; ++w) {
            sizes[w] = ordinaryTotal * waveWeight(w) / weightSum;
            given += sizes[w];
        }
        for (int w = ordinaryWaves - 1; given < ordinaryTotal;
             w = (w + ordinaryWaves - 1) % ordinaryWaves) {
            ++sizes[w];
            ++given;
        }
        const int heavyCap = 1 + plan_.number / 12;
        const int turretCap = 1 + plan_.number / 20;
        for (int w = 0; w < ordinaryWaves; ++w) {
            std::vector<int>& wave = waves[static_cast<std::size_t>(w)];
            while (static_cast<int>(wave.size()) < sizes[w]) {
                const int heavies =
                    static_cast<int>(std::count_if(wave.begin(), wave.end(), IsLargeKind));
                const int turrets =
                    static_cast<int>(std::count_if(wave.begin(), wave.end(), IsTurret));
                int total = 0;
                std::vector<int> weights;
                for (const int id : kinds) {
                    int weight = KindWeight(id);
                    const bool heavyHeld = heavyLeads && w != plan_.waves - 1;
                    if (IsLargeKind(id) && (heavies >= heavyCap || heavyHeld)) weight = 0;
                    if (IsTurret(id) && turrets >= turretCap) weight = 0;
                    weights.push_back(weight);
                    total += weight;
                }
                int pick = random_.Below(std::max(1, total));
                std::size_t k = 0;
                while (k + 1 < kinds.size() && pick >= weights[k])
                    pick -= weights[k++];
                wave.push_back(total > 0 ? kinds[k] : kinds.front());
            }
        }
        return waves;
    }

    bool EnemyNear(Cell c, int spacing) const {
        for (int y = c.y - spacing; y <= c.y + spacing; ++y) {
            for (int x = c.x - spacing; x <= c.x + spacing; ++x) {
                if (stage_.Inside(x, y) && stage_.Enemy(x, y) != 0) return true;
            }
        }
        return false;
    }

    // A reachable free cell for the enemy near the wave's centre; the distances relax until
    // one is found.
    bool PlaceEnemy(int id, int wave, Cell centre, double fromStart, int radius) {
        std::vector<Cell> candidates;
        for (int relax = 0; relax < 8; ++relax) {
            const double keep = std::max(fromStart, KeepAwayFromStart(id)) * std::pow(0.85, relax);
            const int spacing = relax < 4 ? 1 : 0;
            const int reach = radius + 3 * relax;
            candidates.clear();
            for (int y = Top(); y <= Bottom(); ++y) {
                for (int x = Left(); x <= Right(); ++x) {
                    const Cell c{x, y};
                    if (!reached_[Index(c)] || stage_.Enemy(x, y) != 0) continue;
                    if (Distance(c, start_) < keep || Chebyshev(c, centre) > reach) continue;
                    if (EnemyNear(c, spacing)) continue;
                    candidates.push_back(c);
                }
            }
            if (!candidates.empty()) break;
        }
        if (candidates.empty()) return false;
        const Cell c = candidates[static_cast<std::size_t>(
            random_.Below(static_cast<int>(candidates.size())))];
        stage_.Enemy(c.x, c.y) = id + wave;
        return true;
    }

    void PlaceWaves() {
        reached_ = ReachableCells(stage_, start_.x, start_.y);
        const auto waves = ComposeWaves();
        Cell previous = start_;
        for (int w = 0; w < plan_.waves; ++w) {
            const auto& wave = waves[static_cast<std::size_t>(w)];
            const double fromStart = w == 0 ? 12 : 8;
            // The wave's centre: far enough from the start, and away from the last wave.
            Cell centre = start_;
            double best = -1;
            for (int attempt = 0; attempt < 40; ++attempt) {
                const Cell c = RandomFieldCell(2);
                if (!reached_[Index(c)]) continue;
                const double score = std::min(Distance(c, start_) - fromStart, 0.0) * 4 +
                                     std::min(Distance(c, previous), FieldSize() / 2.0);
                if (score > best) {
                    best = score;
                    centre = c;
                }
            }
            const int radius = 3 + static_cast<int>(wave.size()) / 2;
            for (const int id : wave)
                PlaceEnemy(id, w, centre, fromStart, radius);
            previous = centre;
        }
    }

    // --- stage 50 ------------------------------------------------------------------------

    void BuildBossArena() {
        const Cell centre{(Left() + Right() + 1) / 2, (Top() + Bottom() + 1) / 2};
        start_ = {centre.x, Bottom() - 4};
        stage_.Enemy(start_.x, start_.y) = kPlayerStart;
        Reserve(start_, 2);
        for (int y = start_.y; y >= centre.y + 2; --y)
            MarkPath(centre.x - 1, y);
        // Odd-blocker pillars for cover: nothing the boss's crush or blast can remove.
        for (int i = 0; i < 8; ++i) {
            const double angle = (i + 0.5) * 3.14159265 / 4;
            const Cell c{centre.x + static_cast<int>(std::lround(10 * std::cos(angle))) - 1,
                         centre.y + static_cast<int>(std::lround(10 * std::sin(angle))) - 1};
            std::vector<Piece> pillar = {{c, 25, Ground::Cliff}};
            if (TryPlace(pillar, 2, true) == 0) continue;
            for (int y = c.y; y < c.y + 3; ++y) {
                for (int x = c.x; x < c.x + 3; ++x)
                    ground_[Index({x, y})] = Ground::Cliff;
            }
        }
        PlaceBorderDecoration();
        reached_ = ReachableCells(stage_, start_.x, start_.y);
        auto put = [&](Cell c, int value) {
            if (reached_[Index(c)] && stage_.Enemy(c.x, c.y) == 0) stage_.Enemy(c.x, c.y) = value;
        };
        // Wave 0: turrets and elites on the rim; wave 1: fast elites; wave 2: a bomb turret in
        // each corner, far from the centre where the boss lands alone in wave 3.
        const int l = Left() + 2, r = Right() - 2, t = Top() + 2, b = Bottom() - 2;
        for (const Cell c : {Cell{l, centre.y - 6}, Cell{r, centre.y - 6}, Cell{centre.x - 7, t},
                             Cell{centre.x + 7, t}}) {
            put(c, kTurret);
        }
        const std::array<int, 6> elites0 = {kOgre,     kGreatSlime, kHeavyGunner,
                                            kChampion, kGreatBeast, kGreatBat};
        const std::array<int, 10> elites1 = {kGreatDart,  kGreatEye, kGreatWisp, kDart,
                                             kDart,       kWarlock,  kWarlock,   kBomber,
                                             kGreatBeast, kChampion};
        const Cell rim0{centre.x, t + 1};
        for (const int id : elites0)
            PlaceEnemy(id, 0, rim0, 12, 12);
        const Cell rim1{centre.x, centre.y - 2};
        for (const int id : elites1)
            PlaceEnemy(id, 1, rim1, 12, 16);
        for (const Cell c : {Cell{l, t}, Cell{r, t}, Cell{l, b}, Cell{r, b}})
            put(c, kBombTurret + 2);
        put(centre, kBoss + 3);
    }

    // --- tiles ---------------------------------------------------------------------------

    void FinishTiles() {
        for (int y = 0; y < stage_.height; ++y) {
            for (int x = 0; x < stage_.width; ++x) {
                const Ground g = ground_[Index({x, y})];
                if (g == Ground::Path) {
                    stage_.Tile(x, y) = tiles::kPath + (x * 7 + y * 3) % tiles::kPathVariants;
                    continue;
                }
                if (g != Ground::Water && g != Ground::Cliff) continue;
                auto other = [&](int nx, int ny) {
                    return stage_.Inside(nx, ny) && ground_[Index({nx, ny})] != g;
                };
                int mask = 0;
                if (other(x, y - 1)) mask |= tiles::kEdgeTop;
                if (other(x + 1, y)) mask |= tiles::kEdgeRight;
                if (other(x, y + 1)) mask |= tiles::kEdgeBottom;
                if (other(x - 1, y)) mask |= tiles::kEdgeLeft;
                stage_.Tile(x, y) = (g == Ground::Water ? tiles::kWater : tiles::kCliff) + mask;
            }
        }
    }

    const StagePlan& plan_;
    Random random_;
    Stage stage_;
    std::vector<Ground> ground_;
    std::vector<bool> reserved_;
    std::vector<bool> reached_;
    Cell start_;
};

} // namespace

Stage GenerateStage(const StagePlan& plan) {
    return StageBuilder(plan).Build();
}

} // namespace velkan::tables

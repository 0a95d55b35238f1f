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

// The stages of the first group keep the plain connectivity rule they were built with.
constexpr int kFirstGroupStages = 5;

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
        // Tower records leave room for the player, the largest wave and what huts and nests
        // release within the records the battle visits.
        recordLimit_ = ObjectCountOfStage(plan.number) - 400 - 1 - plan.enemies - 40;
    }

    Stage Build() {
        PaintGround();
        const StageLayout layout = LayoutOfStage(plan_.number);
        if (layout == StageLayout::kArena) {
            BuildBossArena();
        } else {
            LayOut(layout);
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

    void SetStart(Cell c, int keepClear = 2) {
        start_ = c;
        stage_.Enemy(c.x, c.y) = kPlayerStart;
        Reserve(start_, keepClear);
    }
    Cell CornerCell(int corner, int inset) const {
        return {(corner & 1) ? Right() - inset : Left() + inset,
                (corner & 2) ? Bottom() - inset : Top() + inset};
    }
    void ChooseStart() { SetStart(CornerCell(random_.Below(4), 2)); }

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

    // Whether the open cells of the clamp region are all reachable from the start, and (past
    // the first group) the ground at least two cells wide is one region too: a way that
    // narrows to a single cell is one an actor only passes when it meets it head on.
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
        return plan_.number <= kFirstGroupStages || WideGroundConnected(blocked);
    }

    // The 2 x 2 squares of open cells, joined through shared sides, form one region that
    // holds a square around the start.
    bool WideGroundConnected(const std::vector<bool>& blocked) const {
        auto open = [&](int x, int y) {
            if (x < Left() || y < Top() || x + 1 > Right() || y + 1 > Bottom()) return false;
            return !blocked[Index({x, y})] && !blocked[Index({x + 1, y})] &&
                   !blocked[Index({x, y + 1})] && !blocked[Index({x + 1, y + 1})];
        };
        std::vector<bool> seen(stage_.tiles.size(), false);
        std::vector<Cell> stack;
        for (int dy = -1; dy <= 0; ++dy) {
            for (int dx = -1; dx <= 0; ++dx) {
                const Cell c{start_.x + dx, start_.y + dy};
                if (open(c.x, c.y) && !seen[Index(c)]) {
                    seen[Index(c)] = true;
                    stack.push_back(c);
                }
            }
        }
        if (stack.empty()) return false;
        while (!stack.empty()) {
            const Cell c = stack.back();
            stack.pop_back();
            for (const Cell n :
                 {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}}) {
                if (open(n.x, n.y) && !seen[Index(n)]) {
                    seen[Index(n)] = true;
                    stack.push_back(n);
                }
            }
        }
        for (int y = Top(); y < Bottom(); ++y) {
            for (int x = Left(); x < Right(); ++x) {
                if (open(x, y) && !seen[Index({x, y})]) return false;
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
        if (towerCount_ + static_cast<int>(pieces.size()) > recordLimit_) return 0;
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
        towerCount_ += static_cast<int>(pieces.size());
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
        int budget = std::max(4, plan_.towers * 55 / 100 - structureRecords_ / 2);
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
        int budget = std::max(plan_.towers - total, plan_.towers / 4);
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

    // --- the plan's structures -----------------------------------------------------------

    bool InField(Cell c) const {
        return c.x >= Left() && c.x <= Right() && c.y >= Top() && c.y <= Bottom();
    }
    Cell FieldCentre() const { return {(Left() + Right()) / 2, (Top() + Bottom()) / 2}; }
    std::vector<bool> EmptyMask() const { return std::vector<bool>(stage_.tiles.size(), false); }

    // Paves the cells of a rectangle (clipped to the field) and keeps obstacles off them.
    void PaveRect(int x0, int y0, int x1, int y1) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
                if (!InField({x, y})) continue;
                ground_[Index({x, y})] = Ground::Path;
                reserved_[Index({x, y})] = true;
            }
        }
    }

    // Whether a structure may cover the cell: in the field, free and not kept clear.
    bool Free(Cell c) const {
        return InField(c) && !reserved_[Index(c)] && stage_.Tower(c.x, c.y) == 0;
    }
    void MaskCell(std::vector<bool>& mask, Cell c) const {
        if (Free(c)) mask[Index(c)] = true;
    }

    // The blocker covering a run of 1, 2, 4, 5 or 6 cells from its anchor along x or y.
    static int RunBlocker(int length, bool alongX, bool odd) {
        int id = 1;
        switch (length) {
        case 2:
            id = alongX ? 3 : 5;
            break;
        case 4:
            id = alongX ? 11 : 13;
            break;
        case 5:
            id = alongX ? 15 : 17;
            break;
        case 6:
            id = alongX ? 19 : 21;
            break;
        default:
            break;
        }
        return odd ? id : id + 1;
    }

    struct Run {
        Piece piece;
        std::vector<Cell> cells;
    };

    // Covers the masked cells with as few blockers as runs allow: odd blockers (rock, stops
    // shots too) or even ones (water, which flyers cross).
    std::vector<Run> CoverWithBlockers(const std::vector<bool>& mask, bool odd) const {
        std::vector<bool> done(mask.size(), false);
        std::vector<Run> runs;
        auto open = [&](int x, int y) {
            return InField({x, y}) && mask[Index({x, y})] && !done[Index({x, y})];
        };
        for (int y = Top(); y <= Bottom(); ++y) {
            for (int x = Left(); x <= Right(); ++x) {
                if (!open(x, y)) continue;
                int along = 0, down = 0;
                while (along < 6 && open(x + along, y))
                    ++along;
                while (down < 6 && open(x, y + down))
                    ++down;
                const bool alongX = along >= down;
                int length = std::max(along, down);
                if (length == 3) length = 2;
                Run run;
                run.piece = {{x, y}, RunBlocker(length, alongX, odd), Ground::Plain};
                for (int k = 0; k < length; ++k) {
                    const Cell c{x + (alongX ? k : 0), y + (alongX ? 0 : k)};
                    run.cells.push_back(c);
                    done[Index(c)] = true;
                }
                runs.push_back(std::move(run));
            }
        }
        return runs;
    }

    // Fills the masked cells with water or rock held by blockers. The whole region goes in at
    // once when the ground stays connected; else run by run, each only where it closes no
    // pocket. Returns the records taken.
    int PlaceRegion(const std::vector<bool>& mask, Ground ground) {
        const std::vector<Run> runs = CoverWithBlockers(mask, ground != Ground::Water);
        std::vector<Piece> all;
        for (const Run& run : runs)
            all.push_back(run.piece);
        auto paint = [&](const Run& run) {
            for (const Cell c : run.cells)
                ground_[Index(c)] = ground;
        };
        int placed = TryPlace(all, 0, true);
        if (placed > 0) {
            for (const Run& run : runs)
                paint(run);
        } else {
            for (const Run& run : runs) {
                if (TryPlace({run.piece}, 0, true) == 0) continue;
                ++placed;
                paint(run);
            }
        }
        structureRecords_ += placed;
        return placed;
    }

    // A wall of drawn wall pieces along the cells, placed in pieces of up to `segment` cells
    // so that a piece that would close a pocket leaves a gap instead.
    int PlaceWall(const std::vector<Cell>& cells, int segment) {
        int placed = 0;
        const int id = TowerId(701 + random_.Below(4));
        std::vector<Piece> pieces;
        auto flush = [&] {
            placed += TryPlace(pieces, 0, true);
            pieces.clear();
        };
        for (const Cell c : cells) {
            if (!Free(c)) {
                flush();
                continue;
            }
            pieces.push_back({c, id, Ground::Plain});
            if (static_cast<int>(pieces.size()) >= segment) flush();
        }
        flush();
        structureRecords_ += placed;
        return placed;
    }

    int PlaceTower(Cell c, int kind, int spacing) {
        const int placed = TryPlace({{c, TowerId(kind), Ground::Plain}}, spacing, true);
        structureRecords_ += placed;
        return placed;
    }
    int RandomFieldKind() {
        return kFieldKinds[random_.Below(static_cast<int>(kFieldKinds.size()))];
    }

    void LayOut(StageLayout layout) {
        const int v = VariantOfStage(plan_.number);
        switch (layout) {
        case StageLayout::kClusters:
            LayClusters(v);
            break;
        case StageLayout::kStreets:
            LayStreets(v);
            break;
        case StageLayout::kIslands:
            LayIslands(v);
            break;
        case StageLayout::kCanyon:
            LayCanyon(v);
            break;
        case StageLayout::kHedgerows:
            LayHedgerows(v);
            break;
        case StageLayout::kMaze:
            LayMaze(v);
            break;
        case StageLayout::kRivers:
            LayRivers(v);
            break;
        case StageLayout::kGatehouses:
            LayGatehouses(v);
            break;
        case StageLayout::kRings:
            LayRings(v);
            break;
        case StageLayout::kCitadel:
            LayCitadel(v);
            break;
        case StageLayout::kArena:
            break;
        }
    }

    // A road from a corner to the far corner and clusters of buildings beside it.
    void LayClusters(int v) {
        ChooseStart();
        LayPath();
        const int clusters = 1 + v / 2 + FieldSize() / 10;
        for (int k = 0; k < clusters; ++k) {
            Cell centre = RandomFieldCell(3);
            for (int attempt = 0; attempt < 20 && Distance(centre, start_) < 7; ++attempt)
                centre = RandomFieldCell(3);
            const int count = 2 + random_.Below(2) + v / 2;
            int placed = 0;
            for (int attempt = 0; attempt < count * 6 && placed < count; ++attempt) {
                const Cell c{centre.x + random_.Between(-3, 3), centre.y + random_.Between(-3, 3)};
                if (Distance(c, start_) < 5) continue;
                const bool tree = random_.Chance(30);
                placed +=
                    PlaceTower(c, tree ? kSceneryKinds[random_.Below(15)] : RandomFieldKind(), 1);
            }
        }
    }

    // Town blocks packed with houses (each house blocks 3 x 3 cells, so four fill a 6 x 6
    // block) between streets; some blocks are squares, some walled yards with a gate.
    void LayStreets(int v) {
        const int street = v < 3 ? 3 : 2;
        const int pitch = 6 + street;
        const int corner = random_.Below(4);
        SetStart(CornerCell(corner, 1), 1);
        for (int x = Left(); x <= Right(); x += pitch)
            PaveRect(x, Top(), x + street - 1, Bottom());
        for (int y = Top(); y <= Bottom(); y += pitch)
            PaveRect(Left(), y, Right(), y + street - 1);
        for (int by = Top() + street; by <= Bottom(); by += pitch) {
            for (int bx = Left() + street; bx <= Right(); bx += pitch) {
                const int roll = random_.Below(100);
                if (roll < 15 + v) { // a walled yard with a gate on a random side
                    std::vector<Cell> ring;
                    const int gateSide = random_.Below(4);
                    for (int k = 0; k < 6; ++k) {
                        const bool gate = k >= 2 && k <= 3;
                        if (!(gate && gateSide == 0)) ring.push_back({bx + k, by});
                        if (!(gate && gateSide == 1)) ring.push_back({bx + 5, by + k});
                        if (!(gate && gateSide == 2)) ring.push_back({bx + 5 - k, by + 5});
                        if (!(gate && gateSide == 3)) ring.push_back({bx, by + 5 - k});
                    }
                    PlaceWall(ring, 6);
                } else if (roll < 30) { // a square: paved, a tree or a well in the middle
                    PaveRect(bx, by, bx + 5, by + 5);
                    reserved_[Index({bx + 2, by + 2})] = false;
                    if (random_.Chance(50))
                        PlaceTower({bx + 2, by + 2}, kSceneryKinds[random_.Below(15)], 0);
                } else {
                    for (const Cell c : {Cell{bx + 1, by + 1}, Cell{bx + 4, by + 1},
                                         Cell{bx + 1, by + 4}, Cell{bx + 4, by + 4}}) {
                        if (random_.Chance(88)) PlaceTower(c, RandomFieldKind(), 0);
                    }
                }
            }
        }
    }

    // Islands on a jittered grid, joined by bridges along a random spanning tree (and a few
    // more); everything else in the field is water.
    void LayIslands(int v) {
        const int pitch = 12 - v / 2;
        const int nx = std::max(2, (Right() - Left() + 1) / pitch);
        const int ny = std::max(2, (Bottom() - Top() + 1) / pitch);
        const int spanX = (Right() - Left() + 1) / nx, spanY = (Bottom() - Top() + 1) / ny;
        std::vector<Cell> centres;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                centres.push_back({Left() + i * spanX + spanX / 2 + random_.Between(-1, 1),
                                   Top() + j * spanY + spanY / 2 + random_.Between(-1, 1)});
            }
        }
        std::vector<bool> land = EmptyMask();
        for (const Cell centre : centres) {
            const int rx = std::max(2, spanX / 2 - 1 + random_.Below(2));
            const int ry = std::max(2, spanY / 2 - 1 + random_.Below(2));
            for (const Piece& p : Blob(centre, rx, ry, 0, Ground::Plain)) {
                if (InField(p.cell)) land[Index(p.cell)] = true;
            }
        }
        // Bridges: a random spanning tree over grid neighbours, and extra ones for loops.
        std::vector<int> component(centres.size());
        for (std::size_t i = 0; i < component.size(); ++i)
            component[i] = static_cast<int>(i);
        std::vector<std::pair<int, int>> edges;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                if (i + 1 < nx) edges.emplace_back(j * nx + i, j * nx + i + 1);
                if (j + 1 < ny) edges.emplace_back(j * nx + i, (j + 1) * nx + i);
            }
        }
        for (std::size_t k = edges.size(); k > 1; --k)
            std::swap(edges[k - 1],
                      edges[static_cast<std::size_t>(random_.Below(static_cast<int>(k)))]);
        auto root = [&](int a) {
            while (component[a] != a)
                a = component[a];
            return a;
        };
        for (const auto& [a, b] : edges) {
            const bool joins = root(a) != root(b);
            if (!joins && !random_.Chance(70 - 5 * v)) continue;
            component[root(a)] = root(b);
            const Cell p = centres[a], q = centres[b];
            // Wide enough to back away along from a chaser, and for the tower-push probes.
            const int width = v >= 3 ? 4 : 5;
            if (p.y == q.y || std::abs(p.x - q.x) > std::abs(p.y - q.y)) {
                const int y = (p.y + q.y) / 2;
                PaveRect(p.x, y, q.x, y + width - 1);
                PaveRect(p.x, std::min(p.y, y), p.x + width - 1, std::max(p.y, y));
                PaveRect(q.x, std::min(q.y, y), q.x + width - 1, std::max(q.y, y));
            } else {
                const int x = (p.x + q.x) / 2;
                PaveRect(x, p.y, x + width - 1, q.y);
                PaveRect(std::min(p.x, x), p.y, std::max(p.x, x), p.y + width - 1);
                PaveRect(std::min(q.x, x), q.y, std::max(q.x, x), q.y + width - 1);
            }
        }
        const int corner = random_.Below(4);
        const Cell first = centres[static_cast<std::size_t>((corner & 2 ? (ny - 1) * nx : 0) +
                                                            (corner & 1 ? nx - 1 : 0))];
        SetStart(first, 1);
        std::vector<bool> water = EmptyMask();
        for (int y = Top(); y <= Bottom(); ++y) {
            for (int x = Left(); x <= Right(); ++x) {
                if (!land[Index({x, y})]) MaskCell(water, {x, y});
            }
        }
        PlaceRegion(water, Ground::Water);
    }

    // Cliff ridges across the field, each passed at a pass near alternate ends and at a
    // second one near the middle; the passes narrow in the later stages.
    void LayCanyon(int v) {
        const bool across = random_.Chance(50); // ridges run along x
        const int gap = 7 - v / 2;
        const int lo = across ? Top() : Left(), hi = across ? Bottom() : Right();
        const int a0 = across ? Left() : Top(), a1 = across ? Right() : Bottom();
        SetStart(across ? Cell{random_.Chance(50) ? Left() + 2 : Right() - 2, Top() + 2}
                        : Cell{Left() + 2, random_.Chance(50) ? Top() + 2 : Bottom() - 2},
                 1);
        std::vector<bool> rock = EmptyMask();
        int k = 0;
        for (int line = lo + gap; line + 1 <= hi - 3; line += gap, ++k) {
            const int pass = 5;
            const int first = (k % 2 == 0) ? a1 - pass - random_.Below(3) : a0 + random_.Below(3);
            const bool second = true;
            const int middle = (a0 + a1) / 2 + random_.Between(-3, 3);
            const int shift = random_.Between(-1, 1); // ridges stand a little off the grid
            for (int a = a0; a <= a1; ++a) {
                if (a >= first && a < first + pass) continue;
                if (second && a >= middle && a < middle + pass) continue;
                for (int t = 0; t < 2; ++t) {
                    const int b = line + shift + t;
                    MaskCell(rock, across ? Cell{a, b} : Cell{b, a});
                }
            }
        }
        PlaceRegion(rock, Ground::Cliff);
    }

    // Rows of hedges with gaps, barns and trees between them; crops on some strips.
    void LayHedgerows(int v) {
        const bool across = v % 2 == 0;
        const int gap = 6 - v / 3;
        ChooseStart();
        const int lo = across ? Top() : Left(), hi = across ? Bottom() : Right();
        const int a0 = across ? Left() : Top(), a1 = across ? Right() : Bottom();
        for (int line = lo + gap - 1; line <= hi - 2; line += gap) {
            int a = a0 + random_.Below(3);
            while (a <= a1) {
                const int length = random_.Between(4, 8 + v);
                std::vector<Cell> hedge;
                for (int k = 0; k < length && a + k <= a1; ++k)
                    hedge.push_back(across ? Cell{a + k, line} : Cell{line, a + k});
                PlaceWall(hedge, length);
                a += length + random_.Between(3, 4);
            }
            // Crops on the strip before the hedge.
            for (int b = line - gap + 2; b < line - 1; ++b) {
                for (int c = a0; c <= a1; ++c) {
                    const Cell cell = across ? Cell{c, b} : Cell{b, c};
                    if (InField(cell) && ground_[Index(cell)] == Ground::Plain && (c / 3) % 2 == 0)
                        stage_.Tile(cell.x, cell.y) =
                            tiles::kDecor + (c + b) % tiles::kDecorVariants;
                }
            }
        }
        for (int k = 0; k < 2 + v; ++k) {
            for (int attempt = 0; attempt < 20; ++attempt) {
                const Cell c = RandomFieldCell(2);
                if (Distance(c, start_) < 6) continue;
                if (PlaceTower(c, 101 + random_.Below(3), 2) > 0) break;
            }
        }
    }

    // A maze of rock walls on a coarse grid, carved by a random walk, with loops opened (more
    // in the gentler stages); corridors 5 cells wide, the two along the field's edges 4 to 7
    // with what the grid leaves over.
    void LayMaze(int v) {
        const int pitch = 6;
        const int w = Right() - Left() + 1, h = Bottom() - Top() + 1;
        // As many coarse cells as leave the edge corridors at least 4 cells wide.
        const int nx = std::max(2, (w + 3) / pitch), ny = std::max(2, (h + 3) / pitch);
        // Wall lines between coarse cells: the first after an edge corridor of half the spare.
        auto lines = [&](int size, int count, int from) {
            const int edge = (size - (count - 1) - (pitch - 1) * (count - 2)) / 2;
            std::vector<int> at;
            for (int k = 0; k + 1 < count; ++k)
                at.push_back(from + edge + pitch * k);
            return at;
        };
        const std::vector<int> wallX = lines(w, nx, Left()), wallY = lines(h, ny, Top());
        // Walls between coarse cells: east[i][j] between (i, j) and (i + 1, j), south likewise.
        std::vector<bool> east(static_cast<std::size_t>(nx * ny), true);
        std::vector<bool> south(east.size(), true);
        std::vector<bool> seen(east.size(), false);
        std::vector<int> stack = {0};
        seen[0] = true;
        while (!stack.empty()) {
            const int at = stack.back();
            const int i = at % nx, j = at / nx;
            std::vector<int> next;
            if (i + 1 < nx && !seen[at + 1]) next.push_back(at + 1);
            if (i > 0 && !seen[at - 1]) next.push_back(at - 1);
            if (j + 1 < ny && !seen[at + nx]) next.push_back(at + nx);
            if (j > 0 && !seen[at - nx]) next.push_back(at - nx);
            if (next.empty()) {
                stack.pop_back();
                continue;
            }
            const int to =
                next[static_cast<std::size_t>(random_.Below(static_cast<int>(next.size())))];
            if (to == at + 1) east[at] = false;
            if (to == at - 1) east[at - 1] = false;
            if (to == at + nx) south[at] = false;
            if (to == at - nx) south[at - nx] = false;
            seen[to] = true;
            stack.push_back(to);
        }
        // Loops, so that the way to a wave is seldom a long way round.
        for (std::size_t k = 0; k < east.size(); ++k) {
            if (random_.Chance(25 - v)) east[k] = false;
            if (random_.Chance(25 - v)) south[k] = false;
        }
        SetStart({(Left() + wallX[0]) / 2, (Top() + wallY[0]) / 2}, 1);
        std::vector<bool> rock = EmptyMask();
        auto low = [](const std::vector<int>& walls, int k, int edge) {
            return k == 0 ? edge : walls[static_cast<std::size_t>(k - 1)];
        };
        auto high = [](const std::vector<int>& walls, int k, int edge) {
            return k == static_cast<int>(walls.size()) ? edge : walls[static_cast<std::size_t>(k)];
        };
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const std::size_t at = static_cast<std::size_t>(j * nx + i);
                const int x0 = low(wallX, i, Left()), x1 = high(wallX, i, Right());
                const int y0 = low(wallY, j, Top()), y1 = high(wallY, j, Bottom());
                if (i + 1 < nx && j + 1 < ny) MaskCell(rock, {x1, y1});
                if (i + 1 < nx && east[at]) {
                    for (int y = y0; y <= y1; ++y)
                        MaskCell(rock, {x1, y});
                }
                if (j + 1 < ny && south[at]) {
                    for (int x = x0; x <= x1; ++x)
                        MaskCell(rock, {x, y1});
                }
            }
        }
        PlaceRegion(rock, Ground::Cliff);
    }

    // Meandering rivers across the field (a second, crossing one from the second stage on),
    // forded in a few places.
    void LayRivers(int v) {
        ChooseStart();
        std::vector<bool> water = EmptyMask();
        auto river = [&](bool across) {
            const int a0 = across ? Left() : Top(), a1 = across ? Right() : Bottom();
            const int lo = across ? Top() : Left(), hi = across ? Bottom() : Right();
            const int width = 3 + (v >= 2 ? 1 : 0);
            int centre = lo + (hi - lo) * random_.Between(35, 60) / 100;
            const int fords = v >= 3 ? 2 : 3;
            std::vector<int> fordAt;
            for (int k = 0; k < fords; ++k)
                fordAt.push_back(a0 + (a1 - a0) * (2 * k + 1) / (2 * fords) +
                                 random_.Between(-2, 2));
            for (int a = a0; a <= a1; ++a) {
                if (random_.Chance(30)) centre += random_.Chance(50) ? 1 : -1;
                centre = std::clamp(centre, lo + 5, hi - 5 - width);
                bool ford = false;
                for (const int f : fordAt)
                    ford = ford || (a >= f && a < f + 4);
                for (int t = 0; t < width; ++t) {
                    const Cell c = across ? Cell{a, centre + t} : Cell{centre + t, a};
                    if (ford) {
                        if (!water[Index(c)]) PaveRect(c.x, c.y, c.x, c.y);
                    } else {
                        MaskCell(water, c);
                    }
                }
            }
        };
        const bool across = random_.Chance(50);
        river(across);
        if (v >= 1) river(!across);
        PlaceRegion(water, Ground::Water);
        // Marsh pools in the later stages.
        for (int k = 0; k < v; ++k) {
            const Cell c = RandomFieldCell(3);
            if (Distance(c, start_) < 6) continue;
            std::vector<bool> pool = EmptyMask();
            for (const Piece& p :
                 Blob(c, random_.Between(1, 2), random_.Between(1, 2), 0, Ground::Plain))
                MaskCell(pool, p.cell);
            PlaceRegion(pool, Ground::Water);
        }
    }

    // Walls across the field cut it into zones; each wall is passed only at its gates, and
    // a gatehouse tower stands on either side of each gate.
    void LayGatehouses(int v) {
        const bool across = random_.Chance(50); // walls run along x
        const int lines = 2 + (v >= 2 ? 1 : 0);
        const int lo = across ? Top() : Left(), hi = across ? Bottom() : Right();
        const int a0 = across ? Left() : Top(), a1 = across ? Right() : Bottom();
        SetStart(across ? Cell{random_.Chance(50) ? Left() + 2 : Right() - 2, Top() + 2}
                        : Cell{Left() + 2, random_.Chance(50) ? Top() + 2 : Bottom() - 2},
                 2);
        for (int k = 1; k <= lines; ++k) {
            const int line = lo + (hi - lo) * k / (lines + 1);
            const int gates = 2;
            std::vector<int> gateAt;
            for (int g = 0; g < gates; ++g) {
                const int part = (a1 - a0) / gates;
                gateAt.push_back(a0 + part * g + random_.Between(3, std::max(3, part - 6)));
            }
            std::vector<Cell> wall;
            std::vector<Cell> flank;
            for (int a = a0; a <= a1; ++a) {
                bool gate = false;
                for (const int g : gateAt) {
                    gate = gate || (a >= g && a < g + 4);
                    if (a == g - 2 || a == g + 5)
                        flank.push_back(across ? Cell{a, line} : Cell{line, a});
                }
                if (!gate) wall.push_back(across ? Cell{a, line} : Cell{line, a});
            }
            for (const Cell c : flank)
                PlaceTower(c, 401 + random_.Below(7), 0);
            PlaceWall(wall, 8);
        }
    }

    // Square rampart rings of rock around a keep of walls; each ring has two gates on
    // opposite sides, turned a quarter from the ring outside it.
    void LayRings(int v) {
        const Cell centre = FieldCentre();
        SetStart(CornerCell(random_.Below(4), 2), 1);
        // Rings wide apart: few enough that every part of the field is a short way from a gate.
        const int step = 9 - (v >= 3 ? 1 : 0);
        const int gateWidth = v >= 3 ? 5 : 6;
        int radius = FieldSize() / 2 - 4;
        for (int ring = 0; radius >= 6; ++ring, radius -= step) {
            std::vector<bool> rock = EmptyMask();
            const bool northSouth = ring % 2 == 0;
            const int shift = random_.Between(-radius / 2, radius / 2);
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int d = std::max(std::abs(dx), std::abs(dy));
                    if (d != radius && d != radius - 1) continue;
                    const bool onNS = std::abs(dy) >= radius - 1 && std::abs(dx) < radius - 1;
                    const bool onEW = std::abs(dx) >= radius - 1 && std::abs(dy) < radius - 1;
                    const int along = onNS ? dx : dy;
                    // The main gates on two opposite sides, a postern on each of the
                    // other two, so that no part of a ring is a long way round.
                    const int at = (northSouth ? onNS : onEW) ? shift : -shift / 2;
                    const bool gate = (onNS || onEW) && along >= at - gateWidth / 2 &&
                                      along < at - gateWidth / 2 + gateWidth;
                    if (!gate) MaskCell(rock, {centre.x + dx, centre.y + dy});
                }
            }
            PlaceRegion(rock, Ground::Cliff);
        }
        // The keep: a walled court with a great tower in it.
        const int keep = std::max(2, radius + step - 4);
        std::vector<Cell> wall;
        for (int k = -keep; k <= keep; ++k) {
            if (std::abs(k) > 1) wall.push_back({centre.x + k, centre.y - keep});
            wall.push_back({centre.x + keep, centre.y + k});
            wall.push_back({centre.x - k, centre.y + keep});
            wall.push_back({centre.x - keep, centre.y - k});
        }
        PlaceWall(wall, 5);
        PlaceTower(centre, 101 + random_.Below(3), 0);
    }

    // Courtyards walled in a grid; a gate in every wall between two courts (a few walls of
    // the later stages keep theirs shut), a bastion tower on every inner corner.
    void LayCitadel(int v) {
        const int courts = 3 + (v >= 3 ? 1 : 0);
        SetStart(CornerCell(random_.Below(4), 2), 2);
        const int w = Right() - Left() + 1, h = Bottom() - Top() + 1;
        std::vector<int> xs, ys;
        for (int k = 1; k < courts; ++k) {
            xs.push_back(Left() + w * k / courts);
            ys.push_back(Top() + h * k / courts);
        }
        for (const int x : xs) {
            for (const int y : ys)
                PlaceTower({x, y}, 101 + random_.Below(3), 0);
        }
        auto wallLine = [&](bool vertical, int line, const std::vector<int>& cuts, int from,
                            int to) {
            // One segment per court side, each with a gate unless shut.
            std::vector<int> bounds = {from - 1};
            bounds.insert(bounds.end(), cuts.begin(), cuts.end());
            bounds.push_back(to + 1);
            for (std::size_t s = 0; s + 1 < bounds.size(); ++s) {
                const int a = bounds[s] + 2, b = bounds[s + 1] - 2;
                if (b - a < 6) continue;
                const bool shut = v >= 2 && random_.Chance(20);
                const int gate = random_.Between(a + 1, b - 5);
                std::vector<Cell> cells;
                for (int t = a; t <= b; ++t) {
                    if (!shut && t >= gate && t < gate + 4) continue;
                    cells.push_back(vertical ? Cell{line, t} : Cell{t, line});
                }
                PlaceWall(cells, 6);
            }
        };
        for (const int x : xs)
            wallLine(true, x, ys, Top(), Bottom());
        for (const int y : ys)
            wallLine(false, y, xs, Left(), Right());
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

    // Islands, the canyon and the maze have little room to back away in (a bridge, a pass, a
    // corridor): fewer of the kinds that run the player down.
    bool Confined() const {
        const StageLayout layout = LayoutOfStage(plan_.number);
        return layout == StageLayout::kIslands || layout == StageLayout::kCanyon ||
               layout == StageLayout::kMaze;
    }

    // Large kinds one ordinary wave may hold: none on islands, few where the ground is
    // confined, more in the open groups from the seventh on.
    int HeavyCap() const {
        switch (LayoutOfStage(plan_.number)) {
        case StageLayout::kIslands:
            return 0;
        case StageLayout::kCanyon:
            return 1;
        case StageLayout::kHedgerows:
            return 1 + plan_.number / 15;
        case StageLayout::kMaze:
            return 1 + plan_.number / 20;
        case StageLayout::kClusters:
        case StageLayout::kStreets:
            return 1 + plan_.number / 12;
        default:
            return 1 + plan_.number / 10;
        }
    }

    int KindWeight(int id) const {
        const bool chaser = id == kBeast || id == kGreatBeast || id == kRaider || id == kOgre ||
                            id == kBomber || id == kWarlock;
        const int divisor = chaser && Confined() ? 4 : 1;
        for (const int fresh : plan_.newKinds) {
            if (fresh == id) return 40 / divisor;
        }
        for (const StagePlan& earlier : StagePlans()) {
            if (earlier.number < plan_.number && earlier.number >= plan_.number - 2) {
                for (const int fresh : earlier.newKinds) {
                    if (fresh == id) return 20 / divisor;
                }
            }
        }
        const bool weak = id == kImp || id == kRaider || id == kSlime || id == kBat;
        // From the seventh group on, the open plans field the large kinds more often, twice
        // as often in the seventh group and once more as often in each of the next two.
        const bool heavier = IsLargeKind(id) && plan_.number > 30 && !Confined();
        const int heavyWeight = std::min(40, 10 + 10 * ((plan_.number - 26) / 5));
        return (weak ? std::max(3, 10 - plan_.number / 5) : heavier ? heavyWeight : 10) / divisor;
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
        // Wave sizes rise gently: the last ordinary wave is 1.6 times the first, and from the
        // seventh group on 0.4 more a group (up to 2.8 times), so that the later waves come in
        // numbers that press even a strong player. What the waves already hold counts towards
        // their size.
        const int ordinaryTotal = std::max(ordinaryWaves, plan_.enemies - (lastAlone ? 1 : 0));
        const int group = (plan_.number - 1) / 5 + 1;
        const int rise = 6 + 4 * std::clamp(group - 6, 0, 3);
        auto waveWeight = [&](int w) { return 10 + rise * w / std::max(1, ordinaryWaves - 1); };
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
        const int heavyCap = HeavyCap();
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

    bool OpenAround(Cell c, int margin) const {
        for (int y = c.y - margin; y <= c.y + margin; ++y) {
            for (int x = c.x - margin; x <= c.x + margin; ++x) {
                if (!stage_.Inside(x, y) || !reached_[Index({x, y})]) return false;
            }
        }
        return true;
    }

    // A reachable free cell for the enemy near the wave's centre; the distances relax until
    // one is found.
    bool PlaceEnemy(int id, int wave, Cell centre, double fromStart, int radius) {
        // Where the ground is confined, and between the rings' ramparts, an enemy stands clear
        // of shores and walls, where it can be walked up to and shot at from the ground around
        // it (not only from a bridge end, across water or past a rampart's end).
        const bool roomy = Confined() || LayoutOfStage(plan_.number) == StageLayout::kRings;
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
                    if (relax < 4 && roomy && !OpenAround(c, 2)) continue;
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

    // A round arena: a paved floor inside a rim of rock that fills the field's corners,
    // eight pillars for cover (odd blockers: nothing the boss's crush or blast removes),
    // turrets and elites on the rim, and the boss alone in the middle last.
    void BuildBossArena() {
        const Cell centre{(Left() + Right() + 1) / 2, (Top() + Bottom() + 1) / 2};
        const int floor = FieldSize() / 2 - 1;
        SetStart({centre.x, centre.y + floor - 4});
        for (int y = start_.y; y >= centre.y + 2; --y)
            MarkPath(centre.x - 1, y);
        std::vector<bool> rim = EmptyMask();
        for (int y = Top(); y <= Bottom(); ++y) {
            for (int x = Left(); x <= Right(); ++x) {
                const double d = std::hypot(x - centre.x, y - centre.y);
                if (d > floor + 0.5) {
                    MaskCell(rim, {x, y});
                } else if (ground_[Index({x, y})] == Ground::Plain && d > 3.5 &&
                           static_cast<int>(d) % 6 != 0) {
                    stage_.Tile(x, y) = tiles::kPath + (x * 7 + y * 3) % tiles::kPathVariants;
                }
            }
        }
        PlaceRegion(rim, Ground::Cliff);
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
        auto onRim = [&](double degrees, int inset) {
            const double a = degrees * 3.14159265 / 180;
            return Cell{centre.x + static_cast<int>(std::lround((floor - inset) * std::cos(a))),
                        centre.y + static_cast<int>(std::lround((floor - inset) * std::sin(a)))};
        };
        // Wave 0: turrets and elites on the far rim; wave 1: fast elites; wave 2: a bomb
        // turret on each diagonal of the rim, far from the centre where the boss lands.
        for (const double degrees : {180.0, 0.0, 240.0, 300.0})
            put(onRim(degrees, 2), kTurret);
        const std::array<int, 6> elites0 = {kOgre,     kGreatSlime, kHeavyGunner,
                                            kChampion, kGreatBeast, kGreatBat};
        const std::array<int, 10> elites1 = {kGreatDart,  kGreatEye, kGreatWisp, kDart,
                                             kDart,       kWarlock,  kWarlock,   kBomber,
                                             kGreatBeast, kChampion};
        const Cell rim0 = onRim(270, 3);
        for (const int id : elites0)
            PlaceEnemy(id, 0, rim0, 12, 8);
        const Cell rim1{centre.x, centre.y - 2};
        for (const int id : elites1)
            PlaceEnemy(id, 1, rim1, 12, 14);
        for (const double degrees : {45.0, 135.0, 225.0, 315.0})
            put(onRim(degrees, 2), kBombTurret + 2);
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
    int towerCount_ = 0;
    int recordLimit_ = 0;
    int structureRecords_ = 0; // taken by the plan's structures before the scattered pieces
};

} // namespace

Stage GenerateStage(const StagePlan& plan) {
    return StageBuilder(plan).Build();
}

} // namespace velkan::tables

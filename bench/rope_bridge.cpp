// One rope frame with 64 points (a physics step of 50 constraint passes, then the ribbon
// rebuilt into the mesh) against the same Verlet loop and ribbon written plainly over flat
// arrays, timed in the same run:
//   RopeFrame  "ratio" = RopeBridge time / plain time  (goal: 1.3 or less)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BatchTiming.h"
#include "engine/loop/Player.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "fx/RopeBridge.h"

namespace {

using namespace zef;
using namespace zef::engine;

// Runs two ropes pinned at (-2, 0) and (2, 0), one in the engine component and one in flat arrays,
// and compares their time per frame. PlainRope::Frame moves the points, repeats Constrain to draw
// neighbours towards their rest spacing, then lets Ribbon turn the line into a strip two vertices
// wide. No velocity is stored: it is the difference between a point's current and previous
// position. The benchmark alternates batches of both ropes, which keep their shape from one batch
// to the next.
constexpr int kPoints = 64;
constexpr int kPasses = 50;
constexpr float kStep = 0.02f;
constexpr int kFramesPerRound = 200;

// The peer: the same rope in flat arrays.
class PlainRope {
  public:
    PlainRope() {
        for (int i = 0; i < kPoints; ++i) {
            const float t = static_cast<float>(i) / (kPoints - 1);
            mNowX.push_back(-2 + 4 * t);
            mNowY.push_back(-0.3f * std::sin(3.14159f * t));
        }
        // Equal old and new positions mean the rope starts at rest.
        mOldX = mNowX;
        mOldY = mNowY;
    }

    void Frame(Mesh& mesh) {
        // Point 0 is pinned and skipped. The last point does move here, and the first Constrain
        // pass puts it back. The old position must be saved after the velocity is taken and before
        // the point moves.
        for (int i = 1; i < kPoints; ++i) {
            const float vx = mNowX[i] - mOldX[i], vy = mNowY[i] - mOldY[i];
            mOldX[i] = mNowX[i];
            mOldY[i] = mNowY[i];
            mNowX[i] += vx;
            mNowY[i] += vy - kStep;
        }
        for (int pass = 0; pass < kPasses; ++pass) Constrain();
        Ribbon(mesh);
    }

  private:
    void Constrain() {
        mNowX[0] = -2;
        mNowY[0] = 0;
        mNowX[kPoints - 1] = 2;
        mNowY[kPoints - 1] = 0;
        // Corrections apply in place, so each segment sees those made just before it. Fixing one
        // segment disturbs its neighbour, which is why Frame makes many passes.
        for (int i = 0; i + 1 < kPoints; ++i) {
            const float dx = mNowX[i] - mNowX[i + 1], dy = mNowY[i] - mNowY[i + 1];
            const float d = std::sqrt(dx * dx + dy * dy);
            // Skips coincident points, which would divide by zero, and segments already at rest
            // length.
            if (d <= 1e-5f || d == kRest) continue;
            // With d = 0.0725 and kRest = 0.0625 the error is 0.01, so two inner points each move
            // 0.005 closer. A segment that is too short gives a negative scale and pushes them
            // apart. At either end the inner point takes the whole correction, so the pinned point
            // stays put.
            const float scale = (d - kRest) / d;  // along a-b, by the error
            const float cx = dx * scale, cy = dy * scale;
            if (i == 0) {
                mNowX[1] += cx;
                mNowY[1] += cy;
            } else if (i == kPoints - 2) {
                mNowX[i] -= cx;
                mNowY[i] -= cy;
            } else {
                mNowX[i] -= cx * 0.5f;
                mNowY[i] -= cy * 0.5f;
                mNowX[i + 1] += cx * 0.5f;
                mNowY[i + 1] += cy * 0.5f;
            }
        }
    }

    void Ribbon(Mesh& mesh) {
        mesh.Clear();
        mVertices.clear();
        mUv.clear();
        mTriangles.clear();
        float walked = 0;
        for (int i = 1; i < kPoints; ++i) {
            const float sx = mNowX[i] - mNowX[i - 1], sy = mNowY[i] - mNowY[i - 1];
            const float d = std::sqrt(sx * sx + sy * sy);
            // The segment's direction turned a quarter and scaled to 0.05, which makes the ribbon
            // 0.1 wide. A segment of almost no length gets a zero offset, so its two vertices
            // coincide.
            const float nx = d > 1e-5f ? sy / d * 0.05f : 0, ny = d > 1e-5f ? -sx / d * 0.05f : 0;
            // Point 0 has no segment leading to it, so it borrows the offset of the first one.
            if (i == 1) {
                mVertices.push_back({mNowX[0] + nx, mNowY[0] + ny, 0});
                mVertices.push_back({mNowX[0] - nx, mNowY[0] - ny, 0});
                mUv.push_back({0, 1});
                mUv.push_back({0, 0});
            }
            // The u coordinate is the distance along the rope, so the texture follows its length
            // and not the number of points.
            walked += d;
            mVertices.push_back({mNowX[i] + nx, mNowY[i] + ny, 0});
            mVertices.push_back({mNowX[i] - nx, mNowY[i] - ny, 0});
            mUv.push_back({walked, 1});
            mUv.push_back({walked, 0});
            // Index of the second vertex of point i. For i = 1, c is 3 and the quad is triangles
            // 0, 1, 2 and 3, 2, 1; for i = 63, c is 127, the last of 128 vertices.
            const std::int32_t c = 2 * i + 1;
            mTriangles.insert(mTriangles.end(), {c - 3, c - 2, c - 1, c, c - 1, c - 2});
        }
        mesh.SetVertices(mVertices);
        mesh.SetTriangles(mTriangles);
        mesh.SetUVs(mUv);
        mesh.RecalculateNormals();
    }

    // 4 / 64 = 0.0625 for each of 63 segments, 3.9375 in total against a span of 4, so the
    // constraints still pull when the rope is straight.
    static constexpr float kRest = 4.0f / kPoints;
    std::vector<float> mNowX, mNowY, mOldX, mOldY;
    std::vector<Vector3> mVertices;
    std::vector<Vector2> mUv;
    std::vector<std::int32_t> mTriangles;
};

void BM_RopeFrame(benchmark::State& state) {
    Player player;
    GameObject* start = player.world().CreateGameObject("start");
    GameObject* end = player.world().CreateGameObject("end");
    start->transform().SetPosition({-2, 0, 0});
    end->transform().SetPosition({2, 0, 0});
    GameObject* owner = player.world().CreateGameObject("rope");
    owner->AddComponent<MeshFilter>();
    owner->AddComponent<MeshRenderer>();
    auto* rope = owner->AddComponent<RopeBridge>();
    // Takes the number of points; with the length of 4 below it matches PlainRope.
    rope->segmentLength = kPoints;
    rope->setRopeLen(4);
    rope->init(&start->transform(), &end->transform());
    PlainRope plain;
    Mesh plainMesh;

    double ours = 0;
    double peer = 0;
    for (auto _ : state) {
        ours += zef::bench::SecondsPerRun(kFramesPerRound, [&] {
            // Called directly and not through player.Step, which keeps the engine's frame loop out
            // of the measurement.
            rope->Simulate(kStep);
            rope->Update();
        });
        peer += zef::bench::SecondsPerRun(kFramesPerRound, [&] { plain.Frame(plainMesh); });
        benchmark::DoNotOptimize(plainMesh.vertexCount());
    }
    const double rounds = double(state.iterations());
    state.counters["ours_us"] = ours * 1e6 / rounds;
    state.counters["plain_us"] = peer * 1e6 / rounds;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_RopeFrame)->UseRealTime()->MinTime(1);

}  // namespace

BENCHMARK_MAIN();

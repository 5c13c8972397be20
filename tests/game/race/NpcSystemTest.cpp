/*
 * Puts a rival into a small simulated race and checks where its navigation agent heads, how fast
 * it goes, and when the agent gives the body up to physics. Tests on the shared fixture add
 * characters, stairs and planks first, then call its start helper, then step frames and read the
 * agent, the body and the character data. The speed cap test builds its own race for each row, so
 * nothing carries over between rows. The final test needs no world: it feeds plain numbers
 * straight to the static destination rule, which makes exact boundaries easy to reach.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/fx/ParticleEffect.h"
#include "game/race/NpcSystem.h"
#include "tests/game/race/RaceAiTestRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

class Rival : public ::testing::Test {
 protected:
  // The boosted values differ from the plain ones, so a test can tell from the agent alone which
  // pair was applied. The configs are filled before they are handed to the system.
  Rival() {
    npc.Speed = 4.0f;
    npc.BoostedSpeed = 7.0f;
    npc.Acceleration = 20.0f;
    npc.BoostedAcceleration = 40.0f;
    stairsConfig.MaxPlanks = 10;
    rig.Add<NpcSystem>(npc, stairsConfig);
  }
  // Call this after the scene is complete: the mesh is baked from what has been added so far. Play
  // is entered last, once the systems are initialised, because outside play the rival just stands.
  void Start() {
    rig.Scene.Bake();
    rig.Init();
    rig.EnterState<Modules::EventGroup::GamePlayState>();
  }

  // Both configs are declared before the rig, so they are destroyed after it and outlive the
  // system that was given them.
  NpcConfig npc;
  StairsConfig stairsConfig;
  RaceAiRig rig;
};

// One row of the destination table. The planks still needed are the target less the steps already
// built: with 8 of 10 steps, a stack of 2 is enough.
struct Situation {
  const char* Name;
  int Carried;
  int StairsSteps;
  // Without a value no LevelConfig exists at all, and the rows then expect a limit of 2: one plank
  // carried keeps collecting, two go home.
  std::optional<int> CarryLimit;  // a LevelConfig with this limit and a target of 10
  // Added to the world in this order, which decides ties.
  std::vector<Vec3> FreePlanks;
  bool PlayerCarries;
  Vec3 Expected;
};

// The rival stands at (-4, 0, 0), its staircase at (-12, 0, 0), the player at (5, 0, 3).
const Vec3 RivalAt(-4.0f, 0.0f, 0.0f);
const Vec3 StairsAt(-12.0f, 0.0f, 0.0f);
const Vec3 PlayerAt(5.0f, 0.0f, 3.0f);

class RivalDestination : public Rival, public ::testing::WithParamInterface<Situation> {};

TEST_P(RivalDestination, FollowsTheRules) {
  const Situation& s = GetParam();
  RaceAiRig::Runner rival = rig.AddCharacter("Rival", RivalAt, 1, true);
  RaceAiRig::Runner player = rig.AddCharacter("Player", PlayerAt, 0, false);
  rig.AddStairs(StairsAt, 1, s.StairsSteps);
  rival.Carry(s.Carried);
  if (s.PlayerCarries) player.Carry(1);
  for (const Vec3& p : s.FreePlanks) rig.AddPlank(p);
  // Planks that never count: carried by someone, hidden stock, fallen out of the level.
  rig.AddPlank({-3.0f, 0.1f, 1.0f}).Get<Plank>().InHolder = true;
  // These decoys lie closer than the planks in the table: the carried one is about 1.4 m from the
  // rival, this one 1 m, and the fallen one straight below it. Counting one of them by mistake
  // would pull the destination away from the expected point.
  rig.AddPlank({-4.0f, 0.1f, 1.0f}, false);
  rig.AddPlank({-4.0f, -8.0f, 0.0f});
  if (s.CarryLimit) {
    LevelConfig& level = rig.World.NewEntity().Get<LevelConfig>();
    level.PlanksForWin = 10;
    level.EnemyMaxPlanksInHand = *s.CarryLimit;
    // A factor of one keeps the configured speeds, so only the carry limit differs from a race
    // without level settings.
    level.NpcSpeedMult = 1.0f;
  }
  Start();
  rig.Frame();

  // Off the mesh the agent's destination would say nothing about the rule, so the test stops here.
  ASSERT_TRUE(rival.Agent->IsOnNavMesh());
  EXPECT_LT(FlatDistance(rival.Agent->Destination(), s.Expected), 0.2f)
      << "heads for " << rival.Agent->Destination().x << ", " << rival.Agent->Destination().z;
}

const Vec3 Near(0.0f, 0.1f, 0.0f);     // 4 m away, nearer than the staircase (8 m)
const Vec3 Far(-4.0f, 0.1f, 5.0f);     // 5 m away
const Vec3 Beyond(6.0f, 0.1f, -3.0f);  // 10.4 m away, farther than the staircase

// Far is listed before Near in the first row, so taking the first plank instead of the nearest
// would fail. In the tie row both planks are 4 m away. The last row has a carrying player as well,
// which shows that a rival with planks of its own goes home rather than chasing.
INSTANTIATE_TEST_SUITE_P(
    Table, RivalDestination,
    ::testing::Values(Situation{"EmptyHandedTakesTheNearestPlank", 0, 0, std::nullopt, {Far, Near}, false, Near},
                      Situation{"TiesGoToTheEarlierPlank",
                                0,
                                0,
                                std::nullopt,
                                {{-4.0f, 0.1f, 4.0f}, {-4.0f, 0.1f, -4.0f}},
                                false,
                                {-4.0f, 0.1f, 4.0f}},
                      Situation{"EmptyHandedWithoutPlanksChasesACarrier", 0, 0, std::nullopt, {}, true, PlayerAt},
                      Situation{"EmptyHandedWithNoCarrierHeadsForTheOrigin", 0, 0, std::nullopt, {}, false, Vec3(0.0f)},
                      Situation{"AStackThatCompletesTheStairsGoesHome", 2, 8, 5, {Near}, false, StairsAt},
                      Situation{"BelowTheLimitKeepsCollectingNearerPlanks", 1, 0, std::nullopt, {Near}, false, Near},
                      Situation{"AtTheLimitGoesHome", 2, 0, std::nullopt, {Near}, false, StairsAt},
                      Situation{"ALevelLimitOfThreeKeepsCollecting", 2, 0, 3, {Near}, false, Near},
                      Situation{"APlankBeyondTheStairsIsLeft", 1, 0, std::nullopt, {Beyond}, false, StairsAt},
                      Situation{"WithoutFreePlanksACarrierGoesHome", 1, 0, std::nullopt, {}, true, StairsAt}),
    [](const ::testing::TestParamInfo<Situation>& row) { return std::string(row.param.Name); });

TEST_F(Rival, WalksToThePlankAtTheLevelsSpeed) {
  RaceAiRig::Runner rival = rig.AddCharacter("Rival", RivalAt, 1, true);
  rig.AddStairs(StairsAt, 1, 0);
  // 8 m from the rival, which gives it a long enough walk to measure.
  rig.AddPlank({4.0f, 0.1f, 0.0f});
  LevelConfig& level = rig.World.NewEntity().Get<LevelConfig>();
  level.PlanksForWin = 10;
  level.EnemyMaxPlanksInHand = 2;
  level.NpcSpeedMult = 0.5f;
  Start();
  rig.Frame();
  // 4 * 0.5 = 2. The level's factor scales the speed only; the acceleration stays at the
  // configured 20.
  EXPECT_FLOAT_EQ(rival.Agent->Speed(), 2.0f);
  EXPECT_FLOAT_EQ(rival.Agent->Acceleration(), 20.0f);
  EXPECT_TRUE(rival.Data().Grounded);

  // Ten seconds outlasts the five second walk below, so the boost cannot run out on the way.
  rival.Entity.Get<Boosted>().Timer = 10.0f;
  rig.Frame();
  EXPECT_FLOAT_EQ(rival.Agent->Speed(), 3.5f) << "boosted speed, still scaled by the level";
  EXPECT_FLOAT_EQ(rival.Agent->Acceleration(), 40.0f);

  // At 3.5 m/s five seconds would cover 17.5 m, more than twice the 8 m to the plank, which leaves
  // room for speeding up and braking.
  rig.Frames(static_cast<int>(5.0f / RaceAiRig::Dt));
  EXPECT_LT(FlatDistance(rival.Position(), {4.0f, 0.0f, 0.0f}), 0.5f) << "walked to the plank on the mesh";
}

TEST_F(Rival, OutsidePlayItStandsAndKeepsItsGroundFlag) {
  RaceAiRig::Runner rival = rig.AddCharacter("Rival", RivalAt, 1, true);
  rig.AddPlank({4.0f, 0.1f, 0.0f});
  Start();
  rig.Frame();
  // The rival must be moving first, or the stop below would prove nothing about leaving play.
  ASSERT_FALSE(rival.Agent->IsStopped());

  rig.EnterState<Modules::EventGroup::NextLevelState>();
  // Cleared by hand while the rival is still on the ground: a ground test would set it again, so a
  // flag that stays false shows none was run.
  rival.Data().Grounded = false;
  rig.Frame();
  EXPECT_TRUE(rival.Agent->IsStopped());
  EXPECT_FALSE(rival.Data().Grounded) << "no ground test outside play";
}

TEST_F(Rival, KnockedDownOrLiftedItLeavesItsBodyToPhysics) {
  RaceAiRig::Runner rival = rig.AddCharacter("Rival", RivalAt, 1, true);
  rig.AddPlank({4.0f, 0.1f, 0.0f});
  Start();
  rig.Frame();
  ASSERT_TRUE(rival.Agent->Enabled());

  // The test removes this component itself below, so the result does not hang on the timer running
  // out.
  rival.Entity.Get<Knockdown>().Timer = 0.1f;
  rig.Frame();
  EXPECT_FALSE(rival.Agent->Enabled());
  rival.Entity.Del<Knockdown>();
  rig.Frame();
  EXPECT_TRUE(rival.Agent->Enabled()) << "back on walkable ground, the agent takes over again";

  // Starts from an enabled agent again, so the lift alone accounts for its being switched off.
  rival.Entity.Get<Geysered>();
  rig.Frame();
  EXPECT_FALSE(rival.Agent->Enabled());
}

TEST_F(Rival, RivalGroundHoldsItsStackButDoesNotCarryItsAgent) {
  RaceAiRig::Runner rival = rig.AddCharacter("Rival", {10.0f, 0.0f, 20.0f}, 1, true);
  // The box is 1 m high and centred at -0.5, so its top is level with the rival's feet at height
  // 0. Layer 11 counts as ground for the rival, yet the agent stays off there: being grounded is
  // not enough to enable it.
  rig.Scene.AddBox("RivalGround", {10.0f, -0.5f, 20.0f}, {4.0f, 1.0f, 4.0f}, 11);
  rig.AddPlank({4.0f, 0.1f, 0.0f});
  Start();
  rig.Frame();
  EXPECT_TRUE(rival.Data().Grounded);
  EXPECT_FALSE(rival.Agent->Enabled());
}

TEST_F(Rival, LandingAfterHalfASecondInTheAirRaisesDust) {
  RaceAiRig::Runner rival = rig.AddCharacter("Rival", {-4.0f, 6.0f, 0.0f}, 1, true);
  auto& dust = rival.Object->AddComponent<Engine::ParticleEffect>();
  // Silenced before the fall, so dust that plays afterwards can only have been started during the
  // test.
  dust.PlayOnAwake = false;
  dust.Stop(true);
  rival.Data().Smoke = &dust;
  rig.AddPlank({4.0f, 0.1f, 0.0f});
  Start();
  rig.Frame();
  EXPECT_FALSE(rival.Data().Grounded);
  EXPECT_FALSE(rival.Agent->Enabled());
  // Each check sets the time step and runs the systems itself, since the ground flag changes only
  // when they run. At 9.81 m/s² a fall of 6 m takes about 1.1 s, well inside the 3 s allowed.
  const float landed = rig.Scene.RunUntil(
      [&] {
        rig.Time->DeltaTime = RaceAiRig::Dt;
        rig.Group->Run();
        return rival.Data().Grounded;
      },
      3.0f);
  ASSERT_GT(landed, 0.5f) << "fell for more than half a second";
  EXPECT_TRUE(dust.IsPlaying());
  // Landing clears the air time, so the next fall is counted from zero.
  EXPECT_FLOAT_EQ(rival.Data().FlyTimer, 0.0f);
}

// The speed cap applied before the agent takes the rival on: a body faster than
// the level's factor times the (boosted) speed is slowed to exactly that, by its
// full length and keeping its direction.
TEST(RivalSpeedCap, ABodyFasterThanTheRivalsSpeedIsSlowedToIt) {
  NpcConfig npc;
  npc.Speed = 4.0f;
  npc.BoostedSpeed = 7.0f;
  npc.Acceleration = 20.0f;
  npc.BoostedAcceleration = 40.0f;
  StairsConfig stairsConfig;
  stairsConfig.MaxPlanks = 10;
  struct Cap {
    const char* Name;
    // Without a value no LevelConfig is created and the speed is not scaled.
    std::optional<float> LevelFactor;
    bool Boosted;
    Vec3 Before;
    Vec3 After;
  };
  // The whole vector is scaled by cap / length. Boosted, (8, 0, 6) has length 10 and cap 7, so it
  // shrinks by 0.7 to (5.6, 0, 4.2). A fall counts in the length: (3, -4, 0) is 5 long and shrinks
  // by 0.8. In the last row 3 is under the boosted cap of 3.5 but over the plain one of 2, so it
  // also shows that the boost is taken into account.
  const Cap rows[] = {
      {"WithoutLevelSettings", std::nullopt, false, {10.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}},
      {"TheLevelsFactorScalesIt", 0.5f, false, {0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, -2.0f}},
      {"Boosted", std::nullopt, true, {8.0f, 0.0f, 6.0f}, {5.6f, 0.0f, 4.2f}},
      {"BoostedAndScaled", 0.5f, true, {10.0f, 0.0f, 0.0f}, {3.5f, 0.0f, 0.0f}},
      {"TheFallCountsToo", std::nullopt, false, {3.0f, -4.0f, 0.0f}, {2.4f, -3.2f, 0.0f}},
      {"SlowerIsLeftAlone", std::nullopt, false, {2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}},
      {"BoostedSlowerIsLeftAlone", 0.5f, true, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}},
  };
  for (const Cap& row : rows) {
    RaceAiRig race;
    race.Add<NpcSystem>(npc, stairsConfig);
    RaceAiRig::Runner rival = race.AddCharacter("Rival", RivalAt, 1, true);
    race.AddStairs(StairsAt, 1, 0);
    race.AddPlank({4.0f, 0.1f, 0.0f});
    if (row.LevelFactor) {
      LevelConfig& level = race.World.NewEntity().Get<LevelConfig>();
      level.PlanksForWin = 10;
      level.EnemyMaxPlanksInHand = 2;
      level.NpcSpeedMult = *row.LevelFactor;
    }
    race.Scene.Bake();
    race.Init();
    race.EnterState<Modules::EventGroup::GamePlayState>();
    // A first frame gets the agent enabled before the body is given its test speed.
    race.Frame();
    ASSERT_TRUE(rival.Agent->Enabled()) << row.Name;

    if (row.Boosted) rival.Entity.Get<Boosted>().Timer = 10.0f;
    rival.Body->SetVelocity(row.Before);
    // Runs the systems alone instead of a whole frame, so the velocity read back is the one they
    // left.
    race.Time->DeltaTime = RaceAiRig::Dt;
    race.Group->Run();
    EXPECT_NEAR(glm::distance(rival.Body->Velocity(), row.After), 0.0f, 1e-4f) << row.Name;
  }
}

// The destination rule on its own, with the boundaries a level rarely shows.
TEST(RivalChoice, DestinationRule) {
  // Three different points, so the result tells which branch was taken.
  const Vec3 stairs(-12.0f, 0.0f, 0.0f);
  const Vec3 plank(0.0f, 0.0f, 4.0f);
  const Vec3 carrier(5.0f, 0.0f, 3.0f);
  struct Row {
    const char* Name;
    int Carried;
    int Needed;
    int Limit;
    // Kept apart from Found: a row with a plank found but none free still expects the stairs.
    int Free;
    bool Found;
    float StairsDistance;
    float PlankDistance;
    Vec3 Expected;
  };
  // Carrying enough to finish comes first, even with empty hands when nothing is needed. An
  // empty-handed rival then takes a plank even if the stairs are nearer. One with a stack goes on
  // only below the limit and for a plank strictly nearer than the stairs: 4 against 4 goes home.
  const Row rows[] = {
      {"CollectsANearerPlank", 1, 5, 2, 1, true, 8.0f, 4.0f, plank},
      {"NoFreePlankLeftGoesHome", 1, 5, 2, 0, true, 8.0f, 4.0f, stairs},
      {"AtTheLimitGoesHome", 2, 5, 2, 3, true, 8.0f, 4.0f, stairs},
      {"ABiggerLimitKeepsCollecting", 2, 5, 3, 3, true, 8.0f, 4.0f, plank},
      {"AsFarAsTheStairsGoesHome", 1, 5, 2, 3, true, 4.0f, 4.0f, stairs},
      {"NearerStairsGoHome", 1, 5, 2, 3, true, 3.0f, 4.0f, stairs},
      {"NoPlankFoundGoesHome", 1, 5, 2, 3, false, 8.0f, 9999.0f, stairs},
      {"EnoughToFinishGoesHome", 3, 3, 5, 3, true, 8.0f, 4.0f, stairs},
      {"OneShortKeepsCollecting", 2, 3, 5, 3, true, 8.0f, 4.0f, plank},
      {"EmptyHandedTakesThePlank", 0, 5, 2, 1, true, 3.0f, 4.0f, plank},
      {"EmptyHandedWithoutAPlankChases", 0, 5, 2, 0, false, 3.0f, 9999.0f, carrier},
      {"NothingNeededGoesHome", 0, 0, 2, 3, true, 8.0f, 4.0f, stairs},
  };
  for (const Row& row : rows) {
    NpcSystem::Situation s;
    s.Carried = row.Carried;
    s.Needed = row.Needed;
    s.CarryLimit = row.Limit;
    s.FreePlanks = row.Free;
    s.PlankFound = row.Found;
    s.StairsDistance = row.StairsDistance;
    // The distances are set by hand and need not match the points.
    s.PlankDistance = row.PlankDistance;
    s.Stairs = stairs;
    s.Plank = plank;
    s.Carrier = carrier;
    // Exact equality holds because the rule returns one of the given points unchanged.
    EXPECT_EQ(NpcSystem::ChooseDestination(s), row.Expected) << row.Name;
  }
}

}  // namespace
}  // namespace Tests

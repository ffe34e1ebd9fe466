// The module as the host sees it: exports, load and unload, vessel lifetime.
#include <cstdio>
#include <set>
#include <string>

#include "tests/support/host_fixture.h"

namespace {

// Lists the dynamic symbols a library defines, read from the output of nm as address, type and
// name. If the command cannot be started the set is empty, which the comparison with the expected
// names then reports. Reading stops at the first entry that lacks one of the three fields.
std::set<std::string> exported_symbols(const std::string &path) {
  std::set<std::string> out;
  FILE *p = popen(("nm -D --defined-only " + path).c_str(), "r");
  if (!p) return out;
  char addr[64], type[8], name[512];
  while (std::fscanf(p, "%63s %7s %511s", addr, type, name) == 3) out.insert(name);
  pclose(p);
  return out;
}

class ModuleTest : public test::HostTest {};

const char *const kMissileModule = "StryvelMissile";

TEST_F(ModuleTest, EachModuleExportsExactlyItsThreeEntryPoints) {
  // Comparing whole sets catches an extra export as well as a missing one.
  const std::set<std::string> want = {"GetModuleVersion", "ovcExit", "ovcInit"};
  for (const char *b : test::kBuilds)
    EXPECT_EQ(exported_symbols(std::string(TAVRIN_MODULE_DIR) + "/" + b + ".so"), want) << b;
  EXPECT_EQ(exported_symbols(std::string(TAVRIN_MODULE_DIR) + "/" + kMissileModule + ".so"), want);
}

TEST_F(ModuleTest, TheMissileModuleLoadsReportsItsVersionAndUnloads) {
  sim::LoadedModule &m = world->module(kMissileModule);
  EXPECT_EQ(m.version, 20060425);
  EXPECT_EQ(m.GetModuleVersion(), 20060425);
  // Called while the module is still loaded: unload_modules ends the life of what `m` refers to,
  // so `m` is not used after it.
  m.ovcExit(nullptr);
  world->unload_modules();
  world->module(kMissileModule);
  // The list gains an entry each time a module's entry code runs and keeps it across an unload:
  // one from the first load, one from the second.
  EXPECT_EQ(world->registered_modules.size(), 2u) << "unloaded for real, its entry ran again";
}

TEST_F(ModuleTest, LoadingRunsTheModuleEntryAndReportsTheInterfaceVersion) {
  for (const char *b : test::kBuilds) {
    reset_world();
    sim::LoadedModule &m = world->module(b);
    EXPECT_EQ(world->registered_modules.size(), 1u) << b;
    EXPECT_EQ(m.version, 20060425) << b;
    EXPECT_EQ(m.GetModuleVersion(), 20060425) << b;
    // The version was asked for twice, by the loader for `m.version` and by the direct call above,
    // yet computed once.
    EXPECT_EQ(world->date2int_calls, 1) << "the version is computed once and kept";
  }
}

TEST_F(ModuleTest, CreateSetUpDestroyAndUnload) {
  for (const char *b : test::kBuilds) {
    reset_world();
    sim::Vessel *v = create(b);
    ASSERT_NE(v->iface, nullptr);
    EXPECT_FALSE(v->meshes.empty()) << "clbkSetClassCaps added the mesh set";
    // The vessel goes before its module, because the code behind `iface` lives in the library.
    world->destroy_vessel(v);
    EXPECT_TRUE(world->vessels.empty());
    world->unload_modules();
  }
}

// There is no assertion: the test passes if the call returns.
TEST_F(ModuleTest, ExitWithNullDoesNothing) {
  sim::LoadedModule &m = world->module("TavrinClean");
  m.ovcExit(nullptr);
}

TEST_F(ModuleTest, ReloadStartsFromTheLoadValues) {
  // After a real unload the module's statics are fresh: its version is computed again.
  world->module("TavrinArmed");
  world->unload_modules();
  world->module("TavrinArmed");
  // One computation for each load; a library that had stayed in memory would have left the count
  // at 1.
  EXPECT_EQ(world->date2int_calls, 2);
  EXPECT_EQ(world->registered_modules.size(), 2u);
}

TEST_F(ModuleTest, LoaderErrorsNameTheFileAndNeverCrash) {
  struct Case {
    const char *class_name;
    const char *message_part;
  } cases[] = {
      {"NoSuchClass", "NoSuchClass.cfg"},
      {"..\\etc\\passwd", "'..' components are not allowed"},
      {"/etc/passwd", "absolute paths are not allowed"},
      {"Broken\\NoModule", "vessel module not found"},
      {"Broken\\BadNumber", "Mass expects 1 number"},
      {"Broken\\NoEquals", "expected 'Key = value'"},
  };
  // Set before the first create_vessel, so that the Broken classes are looked up among the
  // fixtures.
  world->settings.config_dir = TAVRIN_SOURCE_DIR "/tests/fixtures/config";
  for (const auto &c : cases) {
    try {
      world->create_vessel("x", c.class_name, nullptr);
      // Reached only when creation did not throw. It records the failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << c.class_name << " was accepted";
    } catch (const std::exception &e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
  // A refused class must not leave a half-made vessel in the world.
  EXPECT_TRUE(world->vessels.empty());
}

TEST_F(ModuleTest, ModuleWithoutFactoryIsRefused) {
  try {
    // Opens the library directly, without a world's module list. Only a ModuleError is caught;
    // another exception type would escape and fail the test.
    sim::open_module(FIXTURE_MODULE_DIR, "NoFactory");
    ADD_FAILURE() << "a library without ovcInit was accepted";
  } catch (const sim::ModuleError &e) {
    EXPECT_NE(std::string(e.what()).find("does not export ovcInit"), std::string::npos) << e.what();
  }
}

}  // namespace

// The simulator's global functions and the vessel classes a module builds on.
// Declarations only: the host implements them. The shapes are the simulator's own, down to
// qualifiers that change nothing, so that module source written against this file compiles
// against the simulator's headers too.
#pragma once

#include "orbiter_types.h"  // this folder's, whichever folder host/ names

// The simulator returns some handles as `const` values, a qualifier without effect that
// -Wextra reports. Kept for the shape; silenced for these declarations only.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
#endif

// ---- global functions -----------------------------------------------------------------------
OAPIFUNC const MESHHANDLE oapiLoadMeshGlobal(const char *fname);
OAPIFUNC double oapiGetTimeAcceleration();
OAPIFUNC void oapiSetTimeAcceleration(double warp);
OAPIFUNC OBJHANDLE oapiCreateVesselEx(const char *name, const char *classname, const void *status);
OAPIFUNC bool oapiCameraInternal();
OAPIFUNC BOOL oapiGetFocusHeading(double *heading);
OAPIFUNC void oapiVCRegisterHUD(const VCHUDSPEC *spec);
OAPIFUNC void oapiVCRegisterMFD(int mfd, const VCMFDSPEC *spec);
OAPIFUNC double oapiGetInducedDrag(double cl, double A, double e);
OAPIFUNC void oapiWriteLog(char *line);

// ---- vessels --------------------------------------------------------------------------------
// Neither VESSEL nor VESSEL2 declares a destructor: a module deletes its vessels through its own
// (final) class.
class OAPIFUNC VESSEL {
 public:
  VESSEL(OBJHANDLE hVessel, int fmodel = 1);

  const OBJHANDLE GetHandle() const;

  // physical set-up
  void SetSize(double size) const;
  void SetEmptyMass(double m) const;
  void SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const;
  void SetWingAspect(double aspect) const;
  void SetWingEffectiveness(double eff) const;
  void SetCrossSections(const VECTOR3 &cs) const;
  void SetRotDrag(const VECTOR3 &rd) const;
  void SetPitchMomentScale(double scale) const;
  void SetBankMomentScale(double scale) const;
  void SetPMI(const VECTOR3 &pmi) const;
  void SetTrimScale(double scale) const;
  void SetTouchdownPoints(const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3) const;
  // The first three points are the touchdown points, any further ones hull points.
  void SetTouchdownPoints(const TOUCHDOWNVTX *tdvtx, DWORD ntdvtx) const;
  void CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c, double S,
                     double A) const;
  void CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref,
                            int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
  void AddBeacon(BEACONLIGHTSPEC *bs);

  // propellant and thrusters
  PROPELLANT_HANDLE CreatePropellantResource(double maxmass, double mass = -1.0, double efficiency = 1.0) const;
  void DelPropellantResource(PROPELLANT_HANDLE &ph) const;
  void SetFuelMass(double m) const;
  double GetFuelMass() const;
  THRUSTER_HANDLE CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxth0,
                                 PROPELLANT_HANDLE hp = NULL, double isp0 = 0.0, double isp_ref = 0.0,
                                 double p_ref = 101.4e3) const;
  THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE *th, int nth, THGROUP_TYPE thgt) const;
  void SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const;
  void SetThrusterLevel(THRUSTER_HANDLE th, double level) const;
  double GetThrusterLevel(THRUSTER_HANDLE th) const;

  // meshes
  UINT AddMesh(MESHHANDLE hMesh, const VECTOR3 *ofs = 0) const;
  UINT AddMesh(const char *meshname, const VECTOR3 *ofs = 0) const;
  void ClearMeshes() const;                  // deprecated: ClearMeshes(true)
  void ClearMeshes(bool retain_anim) const;
  bool DelMesh(UINT idx, bool retain_anim = false) const;
  void SetMeshVisibilityMode(UINT idx, WORD mode) const;

  // animations
  UINT CreateAnimation(double initial_state) const;
  ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT anim, double state0, double state1,
                                                  MGROUP_TRANSFORM *trans,
                                                  ANIMATIONCOMPONENT_HANDLE parent = NULL) const;
  bool SetAnimation(UINT anim, double state) const;

  // flight state
  double GetAltitude() const;
  double GetAirspeed() const;
  double GetAOA() const;
  double GetPitch() const;
  double GetBank() const;
  bool GroundContact() const;
  bool GetNavmodeState(int mode);
  void GetStatusEx(void *status) const;
  void Local2Rel(const VECTOR3 &local, VECTOR3 &rel) const;
  void GlobalRot(const VECTOR3 &rloc, VECTOR3 &rglob) const;

  // camera
  void SetCameraOffset(const VECTOR3 &co) const;
  void SetCameraShiftRange(const VECTOR3 &fwd, const VECTOR3 &lft, const VECTOR3 &rgt) const;

 private:
  void *vessel_;  // the host's record of this vessel
};

// The callback interface. The host calls these; the defaults do what the host does for a vessel
// that does not override them.
class OAPIFUNC VESSEL2 : public VESSEL {
 public:
  VESSEL2(OBJHANDLE hVessel, int fmodel = 1);

  virtual void clbkSetClassCaps(FILEHANDLE cfg);
  virtual void clbkSaveState(FILEHANDLE scn);
  virtual void clbkLoadStateEx(FILEHANDLE scn, void *status);
  virtual void clbkSetStateEx(const void *status);
  virtual void clbkPostCreation();
  virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
  virtual void clbkPreStep(double simt, double simdt, double mjd);
  virtual void clbkPostStep(double simt, double simdt, double mjd);
  virtual bool clbkPlaybackEvent(double simt, double event_t, const char *event_type, const char *event);
  virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
  virtual void clbkVisualDestroyed(VISHANDLE vis, int refcount);
  virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC);
  virtual void clbkRCSMode(int mode);
  virtual void clbkADCtrlMode(DWORD mode);
  virtual void clbkHUDMode(int mode);
  virtual void clbkMFDMode(int mfd, int mode);
  virtual void clbkNavMode(int mode, bool active);
  virtual void clbkDockEvent(int dock, OBJHANDLE mate);
  virtual void clbkAnimate(double simt);
  virtual int clbkConsumeDirectKey(char *kstate);
  virtual int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate);
  virtual bool clbkLoadGenericCockpit();
  virtual bool clbkLoadPanel(int id);
  virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
  virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
  virtual bool clbkLoadVC(int id);
  virtual bool clbkVCMouseEvent(int id, int event, VECTOR3 &p);
  virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Keyboard scan codes the module uses
#define OAPI_KEY_G 0x22
#define OAPI_KEY_J 0x24
#define OAPI_KEY_K 0x25

; The viru installer: viru.exe of one architecture into Program Files (per
; machine) or the user's programs folder (per user), a Start-menu shortcut and
; an entry under "Apps and features"; the uninstaller takes all of it away.
;
; makensis -DVERSION=1.2.3 -DARCH=x64|x86 -DPROGRAM=<viru.exe> -DICON=<viru.ico>
;          -DPUBLISHER=<name> -DOUTFILE=<viru-setup.exe> viru.nsi
;
; Command line of the installer: /S silent, /AllUsers or /CurrentUser,
; /REPORTINI=<path> installs that file as the program's report settings
; (data\report.ini); without it no report settings are installed.
; The uninstaller: /S silent.

Unicode true
SetCompressor /SOLID lzma

!macro VIRU_REQUIRE name
  !ifndef ${name}
    !error "define ${name} on the makensis command line"
  !endif
!macroend
!insertmacro VIRU_REQUIRE VERSION
!insertmacro VIRU_REQUIRE ARCH
!insertmacro VIRU_REQUIRE PROGRAM
!insertmacro VIRU_REQUIRE ICON
!insertmacro VIRU_REQUIRE PUBLISHER
!insertmacro VIRU_REQUIRE OUTFILE

!define APPNAME "viru"
!define UNINSTALL_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_LIST}\viru"

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"

; Per machine for administrators unless they choose otherwise, per user for
; everyone else; the choice is a page of its own and on the command line.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APPNAME}"
!if "${ARCH}" == "x64"
  !define MULTIUSER_USE_PROGRAMFILES64
!endif

!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include x64.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${APPNAME} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

Var ReportIni

!macro VIRU_REGVIEW
  ; The uninstall entry of a 64-bit program belongs in the native registry view.
  !if "${ARCH}" == "x64"
    SetRegView 64
  !endif
!macroend

Function .onInit
  !if "${ARCH}" == "x64"
    ${IfNot} ${RunningX64}
      MessageBox MB_ICONSTOP "This is the 64-bit ${APPNAME}; this Windows is 32-bit." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  !endif
  !insertmacro VIRU_REGVIEW
  !insertmacro MULTIUSER_INIT
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REPORTINI=" $ReportIni
  ${If} ${Errors}
    StrCpy $ReportIni ""
  ${ElseIf} $ReportIni == ""
  ${OrIfNot} ${FileExists} $ReportIni
    MessageBox MB_ICONSTOP "The report settings file '$ReportIni' does not exist." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "viru"
  SetOutPath "$INSTDIR"
  File "/oname=viru.exe" "${PROGRAM}"
  ; The display-scaling settings and the artwork made for each scale.
  SetOutPath "$INSTDIR\data"
  File "${DATADIR}/dpiconfig.ini"
  File /r "${DATADIR}/dpiimg"
  SetOutPath "$INSTDIR"
  ${If} $ReportIni != ""
    CreateDirectory "$INSTDIR\data"
    CopyFiles /SILENT "$ReportIni" "$INSTDIR\data\report.ini"
    ${IfNot} ${FileExists} "$INSTDIR\data\report.ini"
      SetErrorLevel 2
      Abort "The report settings could not be copied."
    ${EndIf}
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\viru.exe" "" "$INSTDIR\viru.exe" 0

  ; The uninstaller is told the mode it was installed in, so that it cleans
  ; the same places whoever starts it.
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $1 "/AllUsers"
  ${Else}
    StrCpy $1 "/CurrentUser"
  ${EndIf}
  ; A fresh user's registry may have no list of installed programs yet: the
  ; entry remembers that this installer made it, so that the uninstaller
  ; takes it away again, and only then.
  ClearErrors
  EnumRegKey $2 SHCTX "${UNINSTALL_LIST}" 0
  ${If} ${Errors}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "ViruMadeList" 1
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\viru.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $1'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $1 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $2 $3
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro VIRU_REGVIEW
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Uninstall"
  ; Only what the installer made: a file the user put beside the program
  ; keeps its folder.
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  Delete "$INSTDIR\data\report.ini"
  Delete "$INSTDIR\data\dpiconfig.ini"
  RMDir /r "$INSTDIR\data\dpiimg"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\viru.exe"
  ; This runs from a temporary copy that the uninstall.exe the user started
  ; has just launched: that one may not have ended yet.
  StrCpy $0 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    IntOp $0 $0 + 1
    ${If} $0 >= 100
      Delete /REBOOTOK "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    Sleep 50
  ${Loop}
  RMDir "$INSTDIR"
  ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "ViruMadeList"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $1 == 1
    DeleteRegKey /ifempty SHCTX "${UNINSTALL_LIST}"
  ${EndIf}
SectionEnd

! SPDX-License-Identifier: MIT
! Kvr7dbio for Fortran programs: the exported routines of kvr7dbio.h, to be taken with
! "use kvr7dbio" instead of an interface block of one's own. The comments of kvr7dbio.h
! say what each routine does and what its arguments mean; the arguments here carry the
! same names in the same order, and the named constants of the header are PARAMETERs
! here with the same names and values.
!
! Every argument is passed by reference, as a Fortran program passes it: INTEGER is
! integer(c_int32_t), REAL is real(c_float). A text is a CHARACTER of any length: fixed,
! assumed (len=*) or deferred (len=:, allocatable). The routines that take texts are
! procedures of this module: each gives the library a blank-padded copy of the text at
! the length the library takes (the KVR_..._LENGTH named beside its routine), so the
! library never reads the host's text past its end, however long or short it is. A text
! whose characters up to its last non-blank one do not fit that length is refused with
! the routine's own answer, and the library is not called: the writing road answers IERR
! KVR_IERR_TEXT_TOO_LONG (no message line is written), dll_ustrt2 STATUS
! KVR_USTRT2_NAME_TOO_LONG, dll_opntldbf IOSTAT KVR_IOSTAT_NAME_REFUSED; dll_envirn and
! dll_tlmknm answer a blank VALUE or PATH, and dll_wrttllog writes nothing. The texts of
! dll_didbi are not read and may have any length. A text the library returns fills the
! first KVR_..._LENGTH characters of the variable, blank-padded to that length: cut to a
! shorter variable, and in a longer one the characters after that length are left as
! they were.
! Of the directory of dll_tlmknm and the text of dll_uslcha, whose lengths the next
! argument gives, at most the text's own length is read; the LINES of dll_umate and
! dll_uphyse are MAX texts. The routines without texts are the library's own, through
! bind(C) interfaces. No hidden length is passed to the library.
! Those procedures are code of the module's own: a host links them from
! libKvr7dbio_fortran.a, which is installed beside the library (-lKvr7dbio_fortran
! -lKvr7dbio), or compiles this file with its own sources.
! intent(out) marks what a routine always writes; intent(inout) an argument that it may
! leave as the caller set it (on some statuses it writes nothing there).
module kvr7dbio
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_float, c_char
  implicit none
  private :: c_int32_t, c_float, c_char

  ! ---- Files, environment and version ------------------------------------------------

  integer, parameter :: KVR_ENVIRN_NAME_LENGTH = 30, KVR_ENVIRN_VALUE_LENGTH = 150
  integer, parameter :: KVR_TLMKNM_FILE_LENGTH = 10, KVR_TLMKNM_PATH_LENGTH = 150
  integer, parameter :: KVR_OPNTLDBF_FNAME_LENGTH = 80, KVR_IOSTAT_NAME_REFUSED = 43
  integer, parameter :: KVR_WRTTLLOG_TYPTXT_LENGTH = 20

  ! ---- The writing road --------------------------------------------------------------
  ! The units of dll_diini2 (LUNEU, LUMSG1, LUMSG2 and each of IUNITS) are opened with
  ! dll_opntldbf, never with the program's own OPEN: the library keeps its own table of
  ! units, and a unit opened by a Fortran OPEN is not open for it. A temporary unit so
  ! opened answers KVR_IERR_UNIT_NOT_CONNECTED, the neutral file's answers 299 ("LUNEU")
  ! at dll_dilim and dll_distp, and the message lines go to standard error after
  ! "Kvr7dbio: *** DI MESSAGE CHANNEL NOT CONNECTED *** (UNIT n):". The orders the
  ! records must keep (nodes ascending; element results in the topology's order) and what
  ! each repeat ID is are in the comments of kvr7dbio.h and in docs/reference.md.

  integer, parameter :: KVR_DIDBI_TEXT6_LENGTH = 6, KVR_DIDBI_TEXT79_LENGTH = 79
  integer, parameter :: KVR_DIHED2_NAME_LENGTH = 20, KVR_DIHED2_HTITLE_LENGTH = 20, &
                        KVR_DIHED2_HTEXT_LENGTH = 10
  integer, parameter :: KVR_DISET_SETNAM_LENGTH = 8, KVR_DISET_STITLE_LENGTH = 30
  integer, parameter :: KVR_DIRHA_ATTNAM_LENGTH = 8
  integer, parameter :: KVR_DIRHB_COMPNM_LENGTH = 8, KVR_DIRHB_NCALC_LENGTH = 8, &
                        KVR_DIRHB_COMPN2_LENGTH = 8
  ! KVR_IERR_NODE_REPEATED (214) is no longer answered: its number stays reserved
  integer, parameter :: KVR_IERR_NOT_STARTED = 28, KVR_IERR_NO_DATABASE = 29, &
                        KVR_IERR_UNIT_WRITE = 129, KVR_IERR_UNIT_NOT_CONNECTED = 210, &
                        KVR_IERR_NODE_REPEATED = 214, KVR_IERR_MODEL_WRITE = 216, &
                        KVR_IERR_NODE_NOT_IN_MODEL = 219, KVR_IERR_NO_WRITE_LOCK = 275, &
                        KVR_IERR_OTHER_THREAD = 297, KVR_IERR_RUN_STOPPED = 298, &
                        KVR_IERR_NOT_DETECTED = 299, KVR_IERR_TEXT_TOO_LONG = 300
  ! LUOPT of dll_diini2
  integer, parameter :: KVR_OUTPUT_DATABASE = 1, KVR_OUTPUT_NEUTRAL = 2, KVR_OUTPUT_BOTH = 3
  ! The dataset keys (IKEY of dll_dihed2)
  integer, parameter :: KVR_DATASET_MODEL = 1, KVR_DATASET_COORDINATES = 2, &
                        KVR_DATASET_TOPOLOGY = 3, KVR_DATASET_NODE_SET = 18, &
                        KVR_DATASET_ELEMENT_SET = 19, KVR_DATASET_MATERIALS = 20, &
                        KVR_DATASET_BEAM_LOADS = 28, KVR_DATASET_COMBINATION = 29, &
                        KVR_DATASET_GAUSS_POINTS = 30, KVR_DATASET_SCAN = 31, &
                        KVR_DATASET_NODAL_AXES = 32, KVR_DATASET_ELEMENT_AXES = 33, &
                        KVR_DATASET_GAUSS_AXES = 34, KVR_DATASET_CONSTRAINTS = 41, &
                        KVR_DATASET_MULTIPOINT = 42, KVR_DATASET_AXIS_SYSTEMS = 43, &
                        KVR_DATASET_TRANSFORMATIONS = 50, KVR_DATASET_SYMBOL_SETS = 53, &
                        KVR_DATASET_NODE_NAMES = 54, KVR_DATASET_ELEMENT_NAMES = 55, &
                        KVR_DATASET_RESULTS = 100, KVR_DATASET_MODEL_LONG_NAME = 111, &
                        KVR_DATASET_RESULTS_2 = 300
  ! IOPCOD of a model header
  integer, parameter :: KVR_OPCODE_CREATE = 1, KVR_OPCODE_APPEND = 2, KVR_OPCODE_BUILD = 3
  ! The element types (ITYPE): the comments of kvr7dbio.h give their node counts
  integer, parameter :: KVR_ELEMENT_HE8 = 1, KVR_ELEMENT_PE6 = 2, KVR_ELEMENT_TE4 = 3, &
                        KVR_ELEMENT_HE20 = 4, KVR_ELEMENT_PE15 = 5, KVR_ELEMENT_TE10 = 6, &
                        KVR_ELEMENT_TR3 = 7, KVR_ELEMENT_TR6 = 8, KVR_ELEMENT_QU4 = 9, &
                        KVR_ELEMENT_QU8 = 10, KVR_ELEMENT_BE2 = 11, KVR_ELEMENT_BE3 = 12, &
                        KVR_ELEMENT_TYPE_13 = 13, KVR_ELEMENT_TYPE_14 = 14, &
                        KVR_ELEMENT_TYPE_15 = 15, KVR_ELEMENT_TYPE_16 = 16, &
                        KVR_ELEMENT_P_EL = 20, KVR_ELEMENT_BE4 = 21, KVR_ELEMENT_BE5 = 22, &
                        KVR_ELEMENT_TR9 = 23, KVR_ELEMENT_QU12 = 24, KVR_ELEMENT_TR15 = 27, &
                        KVR_ELEMENT_TE16 = 28, KVR_ELEMENT_PE24 = 29, KVR_ELEMENT_HE32 = 30, &
                        KVR_ELEMENT_QU9 = 31, KVR_ELEMENT_IP11 = 41, KVR_ELEMENT_IL22 = 42, &
                        KVR_ELEMENT_IL32 = 43, KVR_ELEMENT_IL33 = 44, KVR_ELEMENT_IL44 = 45, &
                        KVR_ELEMENT_IL55 = 46, KVR_ELEMENT_IS33 = 47, KVR_ELEMENT_IS44 = 48, &
                        KVR_ELEMENT_IS84 = 49, KVR_ELEMENT_IS66 = 50, KVR_ELEMENT_IS88 = 51, &
                        KVR_ELEMENT_SP8 = 60, KVR_ELEMENT_SP10 = 61
  ! The results types (IRTYPE of dll_dirha)
  integer, parameter :: KVR_RESULTS_NODAL = 1, KVR_RESULTS_TYPE_2 = 2, &
                        KVR_RESULTS_ELEMENT_NODES = 3, KVR_RESULTS_POINTS = 4, &
                        KVR_RESULTS_LAYERS = 5
  ! The component types (CTYPE of dll_dirhb) and IEXIST
  integer, parameter :: KVR_COMPONENT_LIST = 0, KVR_COMPONENT_NO_INDEX = 1, &
                        KVR_COMPONENT_INDEX_6 = 2, KVR_COMPONENT_INDEX_4 = 3, &
                        KVR_COMPONENT_PAIR_4 = 4, KVR_COMPONENT_PAIR_5 = 5, &
                        KVR_COMPONENT_PAIR_6 = 6, KVR_COMPONENT_TWO_VALUES = 10, &
                        KVR_COMPONENT_SENT = 0, KVR_COMPONENT_CALCULATED = 1
  ! ILEVEL of dll_dierr
  integer, parameter :: KVR_ABANDON_DATASET = 1, KVR_ABANDON_MODEL = 2

  ! ---- Reading a saved model ---------------------------------------------------------

  integer, parameter :: KVR_QUERY_DONE = 0, KVR_QUERY_OUT_OF_RANGE = 1, KVR_QUERY_MISSING = 2, &
                        KVR_QUERY_TOO_SMALL = 9, KVR_QUERY_NOT_OWNER = 97
  integer, parameter :: KVR_UNODEG_NO_NODE = 3, KVR_UFACG2_NO_ELEMENT = 3, &
                        KVR_UEFAC2_UNREADABLE = 4, KVR_UEFACE_OUT_OF_RANGE = 4
  integer, parameter :: KVR_USTRT2_NAME_LENGTH = 80
  integer, parameter :: KVR_USTRT2_READY = 0, KVR_USTRT2_OPEN_FAILED = 1, &
                        KVR_USTRT2_NOT_A_MODEL = 2, KVR_USTRT2_NAME_TOO_LONG = 3, &
                        KVR_USTRT2_KEYWORD_TABLE = 4, KVR_USTRT2_NO_STORE = 5, &
                        KVR_USTRT2_RUN_OPEN = 6, KVR_USTRT2_WORK_TOO_SMALL = 9
  integer, parameter :: KVR_UPNT2_NAME_LENGTH = 8
  integer, parameter :: KVR_UNAMG2_NAME_LENGTH = 8
  integer, parameter :: KVR_UA1CHA_TEXT_LENGTH = 80
  integer, parameter :: KVR_ULINE2_NAME_LENGTH = 8, KVR_ULINE3_NAME_LENGTH = 8, &
                        KVR_ULINE3_DESC_WORDS = 36
  integer, parameter :: KVR_USURF2_NAME_LENGTH = 8
  integer, parameter :: KVR_UBODY2_NAME_LENGTH = 8
  integer, parameter :: KVR_USET2_NAME_LENGTH = 8
  integer, parameter :: KVR_UMAT3_NAME_LENGTH = 8, KVR_UMAT3_NAME2_LENGTH = 8
  integer, parameter :: KVR_UPHYS4_NAME_LENGTH = 8, KVR_UPHYS4_NAME2_LENGTH = 8
  integer, parameter :: KVR_UMATE_LINE_LENGTH = 80, KVR_UPHYSE_LINE_LENGTH = 80
  integer, parameter :: KVR_ULOAD4_NAME_LENGTH = 8, KVR_ULOAD4_DESCRIPTION_LENGTH = 8
  integer, parameter :: KVR_UCURVT_NAME_LENGTH = 15
  integer, parameter :: KVR_UPRESC_NAME_LENGTH = 8
  integer, parameter :: KVR_UBDRY3_NAME_LENGTH = 8

  interface

    ! ---- Files, environment and version ----------------------------------------------

    subroutine dll_vrpre(day, month, year, hour, minute, second, version, letter) &
        bind(C, name="dll_vrpre")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(out) :: day, month, year, hour, minute, second, letter
      real(c_float), intent(out) :: version
    end subroutine

    subroutine kvr_c_envirn(name, value) bind(C, name="dll_envirn")
      import :: c_char, KVR_ENVIRN_NAME_LENGTH, KVR_ENVIRN_VALUE_LENGTH
      character(kind=c_char), dimension(KVR_ENVIRN_NAME_LENGTH), intent(in) :: name
      character(kind=c_char), dimension(KVR_ENVIRN_VALUE_LENGTH), intent(out) :: value
    end subroutine

    subroutine kvr_c_tlmknm(directory, length, file, path) bind(C, name="dll_tlmknm")
      import :: c_int32_t, c_char, KVR_TLMKNM_FILE_LENGTH, KVR_TLMKNM_PATH_LENGTH
      character(kind=c_char), dimension(*), intent(in) :: directory
      character(kind=c_char), dimension(KVR_TLMKNM_FILE_LENGTH), intent(in) :: file
      integer(c_int32_t), intent(in) :: length
      character(kind=c_char), dimension(KVR_TLMKNM_PATH_LENGTH), intent(out) :: path
    end subroutine

    subroutine kvr_c_opntldbf(iunit, imode, fname, istat, iform, iacces, irecl, iostat) &
        bind(C, name="dll_opntldbf")
      import :: c_int32_t, c_char, KVR_OPNTLDBF_FNAME_LENGTH
      integer(c_int32_t), intent(in) :: iunit, imode, istat, iform, iacces, irecl
      character(kind=c_char), dimension(KVR_OPNTLDBF_FNAME_LENGTH), intent(in) :: fname
      integer(c_int32_t), intent(out) :: iostat
    end subroutine

    subroutine dll_clstldbf(iunit, iostat) bind(C, name="dll_clstldbf")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: iunit
      integer(c_int32_t), intent(out) :: iostat
    end subroutine

    subroutine dll_kvclose(iunit) bind(C, name="dll_kvclose")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: iunit
    end subroutine

    subroutine kvr_c_wrttllog(iunit, imode, istep, isub, typtxt) bind(C, name="dll_wrttllog")
      import :: c_int32_t, c_char, KVR_WRTTLLOG_TYPTXT_LENGTH
      integer(c_int32_t), intent(in) :: iunit, imode, istep, isub
      character(kind=c_char), dimension(KVR_WRTTLLOG_TYPTXT_LENGTH), intent(in) :: typtxt
    end subroutine

    ! ---- The writing road ------------------------------------------------------------

    subroutine dll_diini2(luopt, ludb8, ludb7, luneu, iunits, itfnum, ikeep, nform, &
                          lumsg1, lumsg2, ipgsiz, ierr) bind(C, name="dll_diini2")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: luopt, ludb8, ludb7, luneu, itfnum, ikeep, nform
      integer(c_int32_t), intent(in) :: lumsg1, lumsg2, ipgsiz
      integer(c_int32_t), dimension(*), intent(in) :: iunits
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine kvr_c_didbi(arg1, opened, text6, text79, arg5, ierr) bind(C, name="dll_didbi")
      import :: c_int32_t, c_char, KVR_DIDBI_TEXT6_LENGTH, KVR_DIDBI_TEXT79_LENGTH
      integer(c_int32_t), intent(in) :: arg1, arg5
      character(kind=c_char), dimension(KVR_DIDBI_TEXT6_LENGTH), intent(in) :: text6
      character(kind=c_char), dimension(KVR_DIDBI_TEXT79_LENGTH), intent(in) :: text79
      integer(c_int32_t), intent(out) :: opened, ierr
    end subroutine

    subroutine kvr_c_dihed2(ikey, iopcod, name, hvalue, hnumbr, htitle, hflag, htext, ierr, &
                          iunt) bind(C, name="dll_dihed2")
      import :: c_int32_t, c_char, c_float, KVR_DIHED2_NAME_LENGTH, &
        KVR_DIHED2_HTITLE_LENGTH, KVR_DIHED2_HTEXT_LENGTH
      integer(c_int32_t), intent(in) :: ikey, iopcod, hnumbr, hflag, iunt
      character(kind=c_char), dimension(KVR_DIHED2_NAME_LENGTH), intent(in) :: name
      character(kind=c_char), dimension(KVR_DIHED2_HTITLE_LENGTH), intent(in) :: htitle
      character(kind=c_char), dimension(KVR_DIHED2_HTEXT_LENGTH), intent(in) :: htext
      real(c_float), intent(in) :: hvalue
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dicor(node, x, y, z, isys, ierr, iunt) bind(C, name="dll_dicor")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: node, isys, iunt
      real(c_float), intent(in) :: x, y, z
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_ditop(ielem, itype, ieatt1, ieatt2, nodes, isys, ierr, iunt) &
        bind(C, name="dll_ditop")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ielem, itype, ieatt1, ieatt2, isys, iunt
      integer(c_int32_t), dimension(*), intent(in) :: nodes
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine kvr_c_diset(setnam, stitle, ids, nids, ierr, iunt) bind(C, name="dll_diset")
      import :: c_int32_t, c_char, KVR_DISET_SETNAM_LENGTH, KVR_DISET_STITLE_LENGTH
      character(kind=c_char), dimension(KVR_DISET_SETNAM_LENGTH), intent(in) :: setnam
      character(kind=c_char), dimension(KVR_DISET_STITLE_LENGTH), intent(in) :: stitle
      integer(c_int32_t), dimension(*), intent(in) :: ids
      integer(c_int32_t), intent(in) :: nids, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dicon(node, idof, isys, iedof, ierr, iunt) bind(C, name="dll_dicon")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: node, idof, isys, iedof, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dilxc(isys, idum, axes, ierr, iunt) bind(C, name="dll_dilxc")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: isys, iunt
      integer(c_int32_t), intent(inout) :: idum
      real(c_float), dimension(9), intent(in) :: axes
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine kvr_c_dirha(attnam, ncomps, irtype, numvar, ierr, iunt) bind(C, name="dll_dirha")
      import :: c_int32_t, c_char, KVR_DIRHA_ATTNAM_LENGTH
      character(kind=c_char), dimension(KVR_DIRHA_ATTNAM_LENGTH), intent(in) :: attnam
      integer(c_int32_t), intent(in) :: ncomps, irtype, numvar, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine kvr_c_dirhb(compnm, inmenu, ctype, index1, index2, iexist, ncalc, compn2, ierr, &
                         iunt) bind(C, name="dll_dirhb")
      import :: c_int32_t, c_char, KVR_DIRHB_COMPNM_LENGTH, KVR_DIRHB_NCALC_LENGTH, &
        KVR_DIRHB_COMPN2_LENGTH
      character(kind=c_char), dimension(KVR_DIRHB_COMPNM_LENGTH), intent(in) :: compnm
      character(kind=c_char), dimension(KVR_DIRHB_NCALC_LENGTH), intent(in) :: ncalc
      character(kind=c_char), dimension(KVR_DIRHB_COMPN2_LENGTH), intent(in) :: compn2
      integer(c_int32_t), intent(in) :: inmenu, ctype, index1, index2, iexist, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dinia(node, values, numres, ierr, iunt) bind(C, name="dll_dinia")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: node, numres, iunt
      real(c_float), dimension(*), intent(in) :: values
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    ! NOTREAD is never read.
    subroutine dll_dienh(ielem, itype, ieatt1, ivar, npoint, nlayer, ilocal, notread, ierr, &
                         iunt) bind(C, name="dll_dienh")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ielem, itype, ieatt1, ivar, npoint, nlayer, ilocal
      integer(c_int32_t), intent(in) :: notread, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dienr(id, values, numres, ierr, iunt) bind(C, name="dll_dienr")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: id, numres, iunt
      real(c_float), dimension(*), intent(in) :: values
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    ! NOTREAD is never read.
    subroutine dll_diech(ielem, itype, ieatt1, ivar, nlayer, ilocal, notread, ierr, iunt) &
        bind(C, name="dll_diech")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ielem, itype, ieatt1, ivar, nlayer, ilocal
      integer(c_int32_t), intent(in) :: notread, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_diecr(id, values, numres, ierr, iunt) bind(C, name="dll_diecr")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: id, numres, iunt
      real(c_float), dimension(*), intent(in) :: values
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_diegh(ielem, itype, ieatt1, ivar, npoint, nlayer, ilocal, igflag, ierr, &
                         iunt) bind(C, name="dll_diegh")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ielem, itype, ieatt1, ivar, npoint, nlayer, ilocal
      integer(c_int32_t), intent(in) :: igflag, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_diegr(id, x, y, z, values, numres, ierr, iunt) bind(C, name="dll_diegr")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: id, numres, iunt
      real(c_float), intent(in) :: x, y, z
      real(c_float), dimension(*), intent(in) :: values
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_digxh(ielem, itype, ieatt1, npoint, nlayer, ierr, iunt) &
        bind(C, name="dll_digxh")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ielem, itype, ieatt1, npoint, nlayer, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_digxd(id, axes, ierr, iunt) bind(C, name="dll_digxd")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: id, iunt
      real(c_float), dimension(9), intent(in) :: axes
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_diexh(ielem, itype, ieatt1, npoint, nlayer, ierr, iunt) &
        bind(C, name="dll_diexh")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ielem, itype, ieatt1, npoint, nlayer, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_diexd(id, axes, ierr, iunt) bind(C, name="dll_diexd")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: id, iunt
      real(c_float), dimension(9), intent(in) :: axes
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dilim(ierr, iunt) bind(C, name="dll_dilim")
      import :: c_int32_t
      integer(c_int32_t), intent(out) :: ierr
      integer(c_int32_t), intent(in) :: iunt
    end subroutine

    subroutine dll_distp(ierr) bind(C, name="dll_distp")
      import :: c_int32_t
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    subroutine dll_dierr(ilevel, ierr, iunt) bind(C, name="dll_dierr")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: ilevel, iunt
      integer(c_int32_t), intent(out) :: ierr
    end subroutine

    ! ---- Reading a saved model: the session, sizes, points, nodes, elements, names ---

    subroutine kvr_c_ustrt2(name, work, size, status) bind(C, name="dll_ustrt2")
      import :: c_int32_t, c_char, KVR_USTRT2_NAME_LENGTH
      character(kind=c_char), dimension(KVR_USTRT2_NAME_LENGTH), intent(in) :: name
      integer(c_int32_t), dimension(*), intent(in) :: work
      integer(c_int32_t), intent(in) :: size
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_usize(sizes) bind(C, name="dll_usize")
      import :: c_int32_t
      integer(c_int32_t), dimension(20), intent(out) :: sizes
    end subroutine

    subroutine dll_usiz2(sizes) bind(C, name="dll_usiz2")
      import :: c_int32_t
      integer(c_int32_t), dimension(50), intent(out) :: sizes
    end subroutine

    subroutine kvr_c_upnt2(number, name, xyz, status) bind(C, name="dll_upnt2")
      import :: c_int32_t, c_char, c_float, KVR_UPNT2_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_UPNT2_NAME_LENGTH), intent(inout) :: name
      real(c_float), dimension(3), intent(inout) :: xyz
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_unode(node, xyz, status) bind(C, name="dll_unode")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: node
      real(c_float), dimension(3), intent(inout) :: xyz
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_uelem(element, nodes, count, status) bind(C, name="dll_uelem")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: element
      integer(c_int32_t), dimension(*), intent(inout) :: nodes
      integer(c_int32_t), intent(inout) :: count
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_unamg2(kind, number, name, status) bind(C, name="dll_unamg2")
      import :: c_int32_t, c_char, KVR_UNAMG2_NAME_LENGTH
      integer(c_int32_t), intent(in) :: kind, number
      character(kind=c_char), dimension(KVR_UNAMG2_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Code lines --------------------------------------------------------------------

    subroutine kvr_c_ua1cha(codes, n, text) bind(C, name="dll_ua1cha")
      import :: c_int32_t, c_char, KVR_UA1CHA_TEXT_LENGTH
      integer(c_int32_t), dimension(*), intent(in) :: codes
      integer(c_int32_t), intent(in) :: n
      character(kind=c_char), dimension(KVR_UA1CHA_TEXT_LENGTH), intent(out) :: text
    end subroutine

    subroutine kvr_c_uslcha(text, length, start, codes, last) bind(C, name="dll_uslcha")
      import :: c_int32_t, c_char
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int32_t), intent(in) :: length, start
      integer(c_int32_t), dimension(*), intent(inout) :: codes
      integer(c_int32_t), intent(out) :: last
    end subroutine

    subroutine dll_ucconv(codes, first, last) bind(C, name="dll_ucconv")
      import :: c_int32_t
      integer(c_int32_t), dimension(*), intent(inout) :: codes
      integer(c_int32_t), intent(in) :: first, last
    end subroutine

    subroutine dll_udecod(codes, start, last, mode, kind, first, end, ivalue, rvalue) &
        bind(C, name="dll_udecod")
      import :: c_int32_t, c_float
      integer(c_int32_t), dimension(*), intent(in) :: codes
      integer(c_int32_t), intent(in) :: start, last, mode
      integer(c_int32_t), intent(out) :: kind
      integer(c_int32_t), intent(inout) :: first, end, ivalue
      real(c_float), intent(inout) :: rvalue
    end subroutine

    ! ---- Lines, surfaces, bodies, sets -------------------------------------------------

    subroutine kvr_c_uline2(number, name, desc, length, status) bind(C, name="dll_uline2")
      import :: c_int32_t, c_char, c_float, KVR_ULINE2_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_ULINE2_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), dimension(*), intent(inout) :: desc
      real(c_float), intent(inout) :: length
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! DESC must hold 16 numbers and one for each member of a composite line (at most
    ! KVR_ULINE3_DESC_WORDS in all).
    subroutine kvr_c_uline3(number, name, desc, length, status) bind(C, name="dll_uline3")
      import :: c_int32_t, c_char, c_float, KVR_ULINE3_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_ULINE3_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), dimension(*), intent(inout) :: desc
      real(c_float), intent(inout) :: length
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_usurf2(number, name, desc, status) bind(C, name="dll_usurf2")
      import :: c_int32_t, c_char, KVR_USURF2_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_USURF2_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), dimension(16), intent(inout) :: desc
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_ubody2(number, name, desc, status) bind(C, name="dll_ubody2")
      import :: c_int32_t, c_char, KVR_UBODY2_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_UBODY2_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), dimension(16), intent(inout) :: desc
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_uset2(set, kind, name, members, size, count, status) &
        bind(C, name="dll_uset2")
      import :: c_int32_t, c_char, KVR_USET2_NAME_LENGTH
      integer(c_int32_t), intent(in) :: set, kind, size
      character(kind=c_char), dimension(KVR_USET2_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), dimension(*), intent(inout) :: members
      integer(c_int32_t), intent(inout) :: count
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Nodes and elements of entities ------------------------------------------------

    subroutine dll_unodeg(kind, number, count, nodes, size, status) bind(C, name="dll_unodeg")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: kind, number, size
      integer(c_int32_t), intent(inout) :: count
      integer(c_int32_t), dimension(*), intent(inout) :: nodes
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_uelemg(kind, number, first, last, eltype, units, material, property, &
                          group, status) bind(C, name="dll_uelemg")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: kind, number
      integer(c_int32_t), intent(inout) :: first, last, eltype, units, material, property
      integer(c_int32_t), intent(inout) :: group
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! PROPERTY is the one argument passed by value: the caller never receives it.
    subroutine dll_ugelem(element, kind, number, eltype, units, material, property, group, &
                          status) bind(C, name="dll_ugelem")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: element
      integer(c_int32_t), intent(inout) :: kind, number, eltype, units, material, group
      integer(c_int32_t), value, intent(in) :: property
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Materials and physical properties ---------------------------------------------

    subroutine kvr_c_umat3(number, name, name2, word, count, values, size, status) &
        bind(C, name="dll_umat3")
      import :: c_int32_t, c_char, c_float, KVR_UMAT3_NAME_LENGTH, KVR_UMAT3_NAME2_LENGTH
      integer(c_int32_t), intent(in) :: number, size
      character(kind=c_char), dimension(KVR_UMAT3_NAME_LENGTH), intent(inout) :: name
      character(kind=c_char), dimension(KVR_UMAT3_NAME2_LENGTH), intent(inout) :: name2
      integer(c_int32_t), intent(inout) :: word, count
      real(c_float), dimension(*), intent(inout) :: values
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_uphys4(number, name, name2, w4, w2, w3, count, values, size, status) &
        bind(C, name="dll_uphys4")
      import :: c_int32_t, c_char, c_float, KVR_UPHYS4_NAME_LENGTH, &
        KVR_UPHYS4_NAME2_LENGTH
      integer(c_int32_t), intent(in) :: number, size
      character(kind=c_char), dimension(KVR_UPHYS4_NAME_LENGTH), intent(inout) :: name
      character(kind=c_char), dimension(KVR_UPHYS4_NAME2_LENGTH), intent(inout) :: name2
      integer(c_int32_t), intent(inout) :: w4, w2, w3, count
      real(c_float), dimension(*), intent(inout) :: values
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! LINES holds MAX texts of KVR_UMATE_LINE_LENGTH characters, LENGTHS MAX numbers.
    subroutine kvr_c_umate(values, spare, max, count, lengths, lines, status) &
        bind(C, name="dll_umate")
      import :: c_int32_t, c_char, c_float
      real(c_float), dimension(*), intent(in) :: values
      integer(c_int32_t), intent(in) :: spare, max
      integer(c_int32_t), intent(inout) :: count
      integer(c_int32_t), dimension(*), intent(inout) :: lengths
      character(kind=c_char), dimension(*), intent(inout) :: lines
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_uphyse(values, spare, max, count, lengths, lines, status) &
        bind(C, name="dll_uphyse")
      import :: c_int32_t, c_char, c_float
      real(c_float), dimension(*), intent(in) :: values
      integer(c_int32_t), intent(in) :: spare, max
      integer(c_int32_t), intent(inout) :: count
      integer(c_int32_t), dimension(*), intent(inout) :: lengths
      character(kind=c_char), dimension(*), intent(inout) :: lines
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Neighbours and coordinate systems ---------------------------------------------

    subroutine dll_uadjge(kind, number, rkind, rnumber, nkind, nnumber, work, spare, mode, &
                          status) bind(C, name="dll_uadjge")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: kind, number, rkind, rnumber, spare, mode
      integer(c_int32_t), intent(inout) :: nkind, nnumber
      integer(c_int32_t), dimension(*), intent(inout) :: work
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_ucsys2(number, type, axes, node1, node2, node3, count, nodes, size, &
                          status) bind(C, name="dll_ucsys2")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: number, size
      integer(c_int32_t), intent(inout) :: type, node1, node2, node3, count
      real(c_float), dimension(6), intent(inout) :: axes
      integer(c_int32_t), dimension(*), intent(inout) :: nodes
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_ucocyl(type, axes, origin, point, directions) bind(C, name="dll_ucocyl")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: type
      real(c_float), dimension(6), intent(in) :: axes
      real(c_float), dimension(3), intent(in) :: origin, point
      real(c_float), dimension(6), intent(inout) :: directions
    end subroutine

    ! ---- Loads -------------------------------------------------------------------------

    subroutine kvr_c_uload4(number, name, description, word3, type, word7, word8, word9, &
                          word10, kind, entity, kind2, entity2, count, values, size, status) &
        bind(C, name="dll_uload4")
      import :: c_int32_t, c_char, c_float, KVR_ULOAD4_NAME_LENGTH, &
        KVR_ULOAD4_DESCRIPTION_LENGTH
      integer(c_int32_t), intent(in) :: number, size
      character(kind=c_char), dimension(KVR_ULOAD4_NAME_LENGTH), intent(inout) :: name
      character(kind=c_char), dimension(KVR_ULOAD4_DESCRIPTION_LENGTH), intent(inout) :: &
        description
      integer(c_int32_t), intent(inout) :: word3, type, word7, word8, word9, word10
      integer(c_int32_t), intent(inout) :: kind, entity, kind2, entity2, count
      real(c_float), dimension(*), intent(inout) :: values
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_uloadp(number, kind, entity, status) bind(C, name="dll_uloadp")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: number
      integer(c_int32_t), intent(inout) :: kind, entity
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! A negative RECORD takes KIND and ENTITY as the caller gives them.
    subroutine dll_uloade(record, kind, entity, meshed, status) bind(C, name="dll_uloade")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: record
      integer(c_int32_t), intent(inout) :: kind, entity, meshed
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_ulode2(record, kind, entity, kind2, entity2, relation, apart) &
        bind(C, name="dll_ulode2")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: record
      integer(c_int32_t), intent(inout) :: kind, entity, kind2, entity2, relation, apart
    end subroutine

    ! MODE and RECORD carry the cached distribution from one call to the next.
    subroutine dll_uleval(mode, variation, distribution, system, position, kind, entity, &
                          applies, value, axes, record, size, status) bind(C, name="dll_uleval")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(inout) :: mode
      integer(c_int32_t), intent(in) :: variation, distribution, system, kind, entity, size
      real(c_float), dimension(3), intent(in) :: position
      integer(c_int32_t), intent(inout) :: applies
      real(c_float), intent(inout) :: value
      real(c_float), dimension(9), intent(inout) :: axes
      integer(c_int32_t), dimension(*), intent(inout) :: record
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Curves ------------------------------------------------------------------------

    subroutine kvr_c_ucurvt(number, mode, name, type, fillet, repeat, work, wsize, values, &
                          vsize, written, status) bind(C, name="dll_ucurvt")
      import :: c_int32_t, c_char, c_float, KVR_UCURVT_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number, mode, wsize, vsize
      character(kind=c_char), dimension(KVR_UCURVT_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), intent(inout) :: type, repeat, written
      real(c_float), intent(inout) :: fillet
      integer(c_int32_t), dimension(*), intent(inout) :: work
      real(c_float), dimension(*), intent(inout) :: values
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Constraints, prescribed values, rigid beams, equations and connections --------

    subroutine dll_ucone3(node, flags, system, status) bind(C, name="dll_ucone3")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: node
      integer(c_int32_t), dimension(16), intent(inout) :: flags
      integer(c_int32_t), intent(inout) :: system
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_ucons3(node, flags, system, spare, status) bind(C, name="dll_ucons3")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: node
      integer(c_int32_t), dimension(16), intent(inout) :: flags
      integer(c_int32_t), intent(inout) :: system, spare
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_upresc(number, name, kind, entity, dof, value, ivalue, status) &
        bind(C, name="dll_upresc")
      import :: c_int32_t, c_char, c_float, KVR_UPRESC_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_UPRESC_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), intent(inout) :: kind, entity, dof, ivalue
      real(c_float), intent(inout) :: value
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_urbeam(number, list, size, flags, status) bind(C, name="dll_urbeam")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: number, size
      integer(c_int32_t), dimension(*), intent(inout) :: list
      integer(c_int32_t), dimension(16), intent(inout) :: flags
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! TERMFLAGS holds 16 numbers and FACTORS one for each term of the equation.
    subroutine dll_uequa(number, list, size, node, flags, value6, terms, termflags, factors, &
                         value4, status) bind(C, name="dll_uequa")
      import :: c_int32_t, c_float
      integer(c_int32_t), intent(in) :: number, size
      integer(c_int32_t), dimension(*), intent(inout) :: list, termflags
      integer(c_int32_t), intent(inout) :: node, terms
      integer(c_int32_t), dimension(16), intent(inout) :: flags
      real(c_float), intent(inout) :: value6, value4
      real(c_float), dimension(*), intent(inout) :: factors
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine kvr_c_ubdry3(number, name, type, code1, flags1, code2, flags2, value, status) &
        bind(C, name="dll_ubdry3")
      import :: c_int32_t, c_char, c_float, KVR_UBDRY3_NAME_LENGTH
      integer(c_int32_t), intent(in) :: number
      character(kind=c_char), dimension(KVR_UBDRY3_NAME_LENGTH), intent(inout) :: name
      integer(c_int32_t), intent(inout) :: type, code1, code2
      integer(c_int32_t), dimension(16), intent(inout) :: flags1, flags2
      real(c_float), intent(inout) :: value
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_uconct(number, list, size, flags, status) bind(C, name="dll_uconct")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: number, size
      integer(c_int32_t), dimension(*), intent(inout) :: list
      integer(c_int32_t), dimension(16), intent(inout) :: flags
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! ---- Faces and edges of elements ---------------------------------------------------

    subroutine dll_ueface(element, shape, kind, number, target, facenodes, work, size, start, &
                          face, status) bind(C, name="dll_ueface")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: element, shape, kind, number, target, facenodes
      integer(c_int32_t), intent(in) :: size, start
      integer(c_int32_t), dimension(*), intent(inout) :: work
      integer(c_int32_t), intent(inout) :: face
      integer(c_int32_t), intent(out) :: status
    end subroutine

    ! Between the calls for the elements of one entity the caller leaves WORK as it is.
    subroutine dll_uefac2(mode, element, shape, kind, number, rkind, rnumber, target, &
                          nodecount, work, size, start, faces, facecount, status) &
        bind(C, name="dll_uefac2")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: mode, element, shape, kind, number, rkind, rnumber
      integer(c_int32_t), intent(in) :: target, size, start
      integer(c_int32_t), intent(inout) :: nodecount, facecount
      integer(c_int32_t), dimension(*), intent(inout) :: work
      integer(c_int32_t), dimension(6), intent(inout) :: faces
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_ufacg2(kind, number, rkind, rnumber, carrierkind, carriernumber, &
                          facenodecount, facenodes, face, orientation, elementcount, work, &
                          size, status) bind(C, name="dll_ufacg2")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: kind, number, rkind, rnumber, size
      integer(c_int32_t), intent(inout) :: carrierkind, carriernumber, facenodecount
      integer(c_int32_t), intent(inout) :: face, orientation, elementcount
      integer(c_int32_t), dimension(16), intent(inout) :: facenodes
      integer(c_int32_t), dimension(*), intent(inout) :: work
      integer(c_int32_t), intent(out) :: status
    end subroutine

    subroutine dll_upfn(shape, face, spare, capacity, list, count, status) &
        bind(C, name="dll_upfn")
      import :: c_int32_t
      integer(c_int32_t), intent(in) :: shape, face, spare, capacity
      integer(c_int32_t), dimension(*), intent(inout) :: list
      integer(c_int32_t), intent(inout) :: count
      integer(c_int32_t), intent(out) :: status
    end subroutine

  end interface

  ! The bind(C) interfaces of the routines that take texts are named kvr_c_<routine>: they
  ! take character arrays at the library's fixed lengths, as the C header does. A host
  ! calls the procedures dll_<routine> below, which take texts of any length.
  private :: kvr_put, kvr_get

contains

  ! ---- The routines that take texts: a copy of each text at the library's length -----

  subroutine dll_envirn(name, value)
    character(len=*), intent(in) :: name
    character(len=*), intent(out) :: value
    character(kind=c_char) :: c_name(KVR_ENVIRN_NAME_LENGTH)
    character(kind=c_char) :: c_value(KVR_ENVIRN_VALUE_LENGTH)
    if (len_trim(name) > KVR_ENVIRN_NAME_LENGTH) then
      value = ' '
      return
    end if
    call kvr_put(name, c_name)
    call kvr_c_envirn(c_name, c_value)
    call kvr_get(c_value, value)
  end subroutine

  subroutine dll_opntldbf(iunit, imode, fname, istat, iform, iacces, irecl, iostat)
    integer(c_int32_t), intent(in) :: iunit, imode, istat, iform, iacces, irecl
    integer(c_int32_t), intent(out) :: iostat
    character(len=*), intent(in) :: fname
    character(kind=c_char) :: c_fname(KVR_OPNTLDBF_FNAME_LENGTH)
    if (len_trim(fname) > KVR_OPNTLDBF_FNAME_LENGTH) then
      iostat = KVR_IOSTAT_NAME_REFUSED
      return
    end if
    call kvr_put(fname, c_fname)
    call kvr_c_opntldbf(iunit, imode, c_fname, istat, iform, iacces, irecl, iostat)
  end subroutine

  subroutine dll_wrttllog(iunit, imode, istep, isub, typtxt)
    integer(c_int32_t), intent(in) :: iunit, imode, istep, isub
    character(len=*), intent(in) :: typtxt
    character(kind=c_char) :: c_typtxt(KVR_WRTTLLOG_TYPTXT_LENGTH)
    if (len_trim(typtxt) > KVR_WRTTLLOG_TYPTXT_LENGTH) then
      return
    end if
    call kvr_put(typtxt, c_typtxt)
    call kvr_c_wrttllog(iunit, imode, istep, isub, c_typtxt)
  end subroutine

  subroutine dll_dihed2(ikey, iopcod, name, hvalue, hnumbr, htitle, hflag, htext, ierr, &
      iunt)
    integer(c_int32_t), intent(in) :: ikey, iopcod, hnumbr, hflag, iunt
    real(c_float), intent(in) :: hvalue
    integer(c_int32_t), intent(out) :: ierr
    character(len=*), intent(in) :: name
    character(len=*), intent(in) :: htitle
    character(len=*), intent(in) :: htext
    character(kind=c_char) :: c_name(KVR_DIHED2_NAME_LENGTH)
    character(kind=c_char) :: c_htitle(KVR_DIHED2_HTITLE_LENGTH)
    character(kind=c_char) :: c_htext(KVR_DIHED2_HTEXT_LENGTH)
    if (len_trim(name) > KVR_DIHED2_NAME_LENGTH .or. len_trim(htitle) > &
        KVR_DIHED2_HTITLE_LENGTH .or. len_trim(htext) > KVR_DIHED2_HTEXT_LENGTH) then
      ierr = KVR_IERR_TEXT_TOO_LONG
      return
    end if
    call kvr_put(name, c_name)
    call kvr_put(htitle, c_htitle)
    call kvr_put(htext, c_htext)
    call kvr_c_dihed2(ikey, iopcod, c_name, hvalue, hnumbr, c_htitle, hflag, c_htext, &
        ierr, iunt)
  end subroutine

  subroutine dll_diset(setnam, stitle, ids, nids, ierr, iunt)
    integer(c_int32_t), dimension(*), intent(in) :: ids
    integer(c_int32_t), intent(in) :: nids, iunt
    integer(c_int32_t), intent(out) :: ierr
    character(len=*), intent(in) :: setnam
    character(len=*), intent(in) :: stitle
    character(kind=c_char) :: c_setnam(KVR_DISET_SETNAM_LENGTH)
    character(kind=c_char) :: c_stitle(KVR_DISET_STITLE_LENGTH)
    if (len_trim(setnam) > KVR_DISET_SETNAM_LENGTH .or. len_trim(stitle) > &
        KVR_DISET_STITLE_LENGTH) then
      ierr = KVR_IERR_TEXT_TOO_LONG
      return
    end if
    call kvr_put(setnam, c_setnam)
    call kvr_put(stitle, c_stitle)
    call kvr_c_diset(c_setnam, c_stitle, ids, nids, ierr, iunt)
  end subroutine

  subroutine dll_dirha(attnam, ncomps, irtype, numvar, ierr, iunt)
    integer(c_int32_t), intent(in) :: ncomps, irtype, numvar, iunt
    integer(c_int32_t), intent(out) :: ierr
    character(len=*), intent(in) :: attnam
    character(kind=c_char) :: c_attnam(KVR_DIRHA_ATTNAM_LENGTH)
    if (len_trim(attnam) > KVR_DIRHA_ATTNAM_LENGTH) then
      ierr = KVR_IERR_TEXT_TOO_LONG
      return
    end if
    call kvr_put(attnam, c_attnam)
    call kvr_c_dirha(c_attnam, ncomps, irtype, numvar, ierr, iunt)
  end subroutine

  subroutine dll_dirhb(compnm, inmenu, ctype, index1, index2, iexist, ncalc, compn2, &
      ierr, iunt)
    integer(c_int32_t), intent(in) :: inmenu, ctype, index1, index2, iexist, iunt
    integer(c_int32_t), intent(out) :: ierr
    character(len=*), intent(in) :: compnm
    character(len=*), intent(in) :: ncalc
    character(len=*), intent(in) :: compn2
    character(kind=c_char) :: c_compnm(KVR_DIRHB_COMPNM_LENGTH)
    character(kind=c_char) :: c_ncalc(KVR_DIRHB_NCALC_LENGTH)
    character(kind=c_char) :: c_compn2(KVR_DIRHB_COMPN2_LENGTH)
    if (len_trim(compnm) > KVR_DIRHB_COMPNM_LENGTH .or. len_trim(ncalc) > &
        KVR_DIRHB_NCALC_LENGTH .or. len_trim(compn2) > KVR_DIRHB_COMPN2_LENGTH) then
      ierr = KVR_IERR_TEXT_TOO_LONG
      return
    end if
    call kvr_put(compnm, c_compnm)
    call kvr_put(ncalc, c_ncalc)
    call kvr_put(compn2, c_compn2)
    call kvr_c_dirhb(c_compnm, inmenu, ctype, index1, index2, iexist, c_ncalc, c_compn2, &
        ierr, iunt)
  end subroutine

  subroutine dll_ustrt2(name, work, size, status)
    integer(c_int32_t), dimension(*), intent(in) :: work
    integer(c_int32_t), intent(in) :: size
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(in) :: name
    character(kind=c_char) :: c_name(KVR_USTRT2_NAME_LENGTH)
    if (len_trim(name) > KVR_USTRT2_NAME_LENGTH) then
      status = KVR_USTRT2_NAME_TOO_LONG
      return
    end if
    call kvr_put(name, c_name)
    call kvr_c_ustrt2(c_name, work, size, status)
  end subroutine

  subroutine dll_upnt2(number, name, xyz, status)
    integer(c_int32_t), intent(in) :: number
    real(c_float), dimension(3), intent(inout) :: xyz
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_UPNT2_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_upnt2(number, c_name, xyz, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_unamg2(kind, number, name, status)
    integer(c_int32_t), intent(in) :: kind, number
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_UNAMG2_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_unamg2(kind, number, c_name, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_ua1cha(codes, n, text)
    integer(c_int32_t), dimension(*), intent(in) :: codes
    integer(c_int32_t), intent(in) :: n
    character(len=*), intent(out) :: text
    character(kind=c_char) :: c_text(KVR_UA1CHA_TEXT_LENGTH)
    call kvr_c_ua1cha(codes, n, c_text)
    call kvr_get(c_text, text)
  end subroutine

  subroutine dll_uline2(number, name, desc, length, status)
    integer(c_int32_t), intent(in) :: number
    integer(c_int32_t), dimension(*), intent(inout) :: desc
    real(c_float), intent(inout) :: length
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_ULINE2_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_uline2(number, c_name, desc, length, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_uline3(number, name, desc, length, status)
    integer(c_int32_t), intent(in) :: number
    integer(c_int32_t), dimension(*), intent(inout) :: desc
    real(c_float), intent(inout) :: length
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_ULINE3_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_uline3(number, c_name, desc, length, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_usurf2(number, name, desc, status)
    integer(c_int32_t), intent(in) :: number
    integer(c_int32_t), dimension(16), intent(inout) :: desc
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_USURF2_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_usurf2(number, c_name, desc, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_ubody2(number, name, desc, status)
    integer(c_int32_t), intent(in) :: number
    integer(c_int32_t), dimension(16), intent(inout) :: desc
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_UBODY2_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_ubody2(number, c_name, desc, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_uset2(set, kind, name, members, size, count, status)
    integer(c_int32_t), intent(in) :: set, kind, size
    integer(c_int32_t), dimension(*), intent(inout) :: members
    integer(c_int32_t), intent(inout) :: count
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_USET2_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_uset2(set, kind, c_name, members, size, count, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_umat3(number, name, name2, word, count, values, size, status)
    integer(c_int32_t), intent(in) :: number, size
    integer(c_int32_t), intent(inout) :: word, count
    real(c_float), dimension(*), intent(inout) :: values
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(len=*), intent(inout) :: name2
    character(kind=c_char) :: c_name(KVR_UMAT3_NAME_LENGTH)
    character(kind=c_char) :: c_name2(KVR_UMAT3_NAME2_LENGTH)
    call kvr_put(name, c_name)
    call kvr_put(name2, c_name2)
    call kvr_c_umat3(number, c_name, c_name2, word, count, values, size, status)
    call kvr_get(c_name, name)
    call kvr_get(c_name2, name2)
  end subroutine

  subroutine dll_uphys4(number, name, name2, w4, w2, w3, count, values, size, status)
    integer(c_int32_t), intent(in) :: number, size
    integer(c_int32_t), intent(inout) :: w4, w2, w3, count
    real(c_float), dimension(*), intent(inout) :: values
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(len=*), intent(inout) :: name2
    character(kind=c_char) :: c_name(KVR_UPHYS4_NAME_LENGTH)
    character(kind=c_char) :: c_name2(KVR_UPHYS4_NAME2_LENGTH)
    call kvr_put(name, c_name)
    call kvr_put(name2, c_name2)
    call kvr_c_uphys4(number, c_name, c_name2, w4, w2, w3, count, values, size, status)
    call kvr_get(c_name, name)
    call kvr_get(c_name2, name2)
  end subroutine

  subroutine dll_uload4(number, name, description, word3, type, word7, word8, word9, &
      word10, kind, entity, kind2, entity2, count, values, size, status)
    integer(c_int32_t), intent(in) :: number, size
    integer(c_int32_t), intent(inout) :: word3, type, word7, word8, word9, word10
    integer(c_int32_t), intent(inout) :: kind, entity, kind2, entity2, count
    real(c_float), dimension(*), intent(inout) :: values
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(len=*), intent(inout) :: description
    character(kind=c_char) :: c_name(KVR_ULOAD4_NAME_LENGTH)
    character(kind=c_char) :: c_description(KVR_ULOAD4_DESCRIPTION_LENGTH)
    call kvr_put(name, c_name)
    call kvr_put(description, c_description)
    call kvr_c_uload4(number, c_name, c_description, word3, type, word7, word8, word9, &
        word10, kind, entity, kind2, entity2, count, values, size, status)
    call kvr_get(c_name, name)
    call kvr_get(c_description, description)
  end subroutine

  subroutine dll_ucurvt(number, mode, name, type, fillet, repeat, work, wsize, values, &
      vsize, written, status)
    integer(c_int32_t), intent(in) :: number, mode, wsize, vsize
    integer(c_int32_t), intent(inout) :: type, repeat, written
    real(c_float), intent(inout) :: fillet
    integer(c_int32_t), dimension(*), intent(inout) :: work
    real(c_float), dimension(*), intent(inout) :: values
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_UCURVT_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_ucurvt(number, mode, c_name, type, fillet, repeat, work, wsize, values, &
        vsize, written, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_upresc(number, name, kind, entity, dof, value, ivalue, status)
    integer(c_int32_t), intent(in) :: number
    integer(c_int32_t), intent(inout) :: kind, entity, dof, ivalue
    real(c_float), intent(inout) :: value
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_UPRESC_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_upresc(number, c_name, kind, entity, dof, value, ivalue, status)
    call kvr_get(c_name, name)
  end subroutine

  subroutine dll_ubdry3(number, name, type, code1, flags1, code2, flags2, value, status)
    integer(c_int32_t), intent(in) :: number
    integer(c_int32_t), intent(inout) :: type, code1, code2
    integer(c_int32_t), dimension(16), intent(inout) :: flags1, flags2
    real(c_float), intent(inout) :: value
    integer(c_int32_t), intent(out) :: status
    character(len=*), intent(inout) :: name
    character(kind=c_char) :: c_name(KVR_UBDRY3_NAME_LENGTH)
    call kvr_put(name, c_name)
    call kvr_c_ubdry3(number, c_name, type, code1, flags1, code2, flags2, value, status)
    call kvr_get(c_name, name)
  end subroutine

  ! The texts of dll_didbi are not read: any length is taken.
  subroutine dll_didbi(arg1, opened, text6, text79, arg5, ierr)
    integer(c_int32_t), intent(in) :: arg1, arg5
    character(len=*), intent(in) :: text6, text79
    integer(c_int32_t), intent(out) :: opened, ierr
    character(kind=c_char) :: c_text6(KVR_DIDBI_TEXT6_LENGTH)
    character(kind=c_char) :: c_text79(KVR_DIDBI_TEXT79_LENGTH)
    call kvr_put(text6, c_text6)
    call kvr_put(text79, c_text79)
    call kvr_c_didbi(arg1, opened, c_text6, c_text79, arg5, ierr)
  end subroutine

  ! Of DIRECTORY the first LENGTH characters are used, at most its own length.
  subroutine dll_tlmknm(directory, length, file, path)
    character(len=*), intent(in) :: directory, file
    integer(c_int32_t), intent(in) :: length
    character(len=*), intent(out) :: path
    character(kind=c_char) :: c_directory(max(len(directory), 1))
    character(kind=c_char) :: c_file(KVR_TLMKNM_FILE_LENGTH)
    character(kind=c_char) :: c_path(KVR_TLMKNM_PATH_LENGTH)
    integer(c_int32_t) :: n
    if (len_trim(file) > KVR_TLMKNM_FILE_LENGTH) then
      path = ' '
      return
    end if
    n = int(max(0, min(int(length), len(directory))), c_int32_t)
    call kvr_put(directory, c_directory)
    call kvr_put(file, c_file)
    call kvr_c_tlmknm(c_directory, n, c_file, c_path)
    call kvr_get(c_path, path)
  end subroutine

  ! Of TEXT the first LENGTH characters are used, at most its own length.
  subroutine dll_uslcha(text, length, start, codes, last)
    character(len=*), intent(in) :: text
    integer(c_int32_t), intent(in) :: length, start
    integer(c_int32_t), dimension(*), intent(inout) :: codes
    integer(c_int32_t), intent(out) :: last
    character(kind=c_char) :: c_text(max(len(text), 1))
    integer(c_int32_t) :: n
    n = int(max(0, min(int(length), len(text))), c_int32_t)
    call kvr_put(text, c_text)
    call kvr_c_uslcha(c_text, n, start, codes, last)
  end subroutine

  ! LINES holds MAX texts; each is given and taken back at KVR_UMATE_LINE_LENGTH.
  subroutine dll_umate(values, spare, max, count, lengths, lines, status)
    real(c_float), dimension(*), intent(in) :: values
    integer(c_int32_t), intent(in) :: spare, max
    integer(c_int32_t), intent(inout) :: count
    integer(c_int32_t), dimension(*), intent(inout) :: lengths
    character(len=*), dimension(*), intent(inout) :: lines
    integer(c_int32_t), intent(out) :: status
    character(kind=c_char), allocatable :: c_lines(:)
    integer :: k, at, n
    n = merge(int(max), 0, max > 0)
    allocate(c_lines(KVR_UMATE_LINE_LENGTH * n))
    do k = 1, n
      at = (k - 1) * KVR_UMATE_LINE_LENGTH
      call kvr_put(lines(k), c_lines(at + 1:at + KVR_UMATE_LINE_LENGTH))
    end do
    call kvr_c_umate(values, spare, max, count, lengths, c_lines, status)
    do k = 1, n
      at = (k - 1) * KVR_UMATE_LINE_LENGTH
      call kvr_get(c_lines(at + 1:at + KVR_UMATE_LINE_LENGTH), lines(k))
    end do
  end subroutine

  ! LINES holds MAX texts; each is given and taken back at KVR_UPHYSE_LINE_LENGTH.
  subroutine dll_uphyse(values, spare, max, count, lengths, lines, status)
    real(c_float), dimension(*), intent(in) :: values
    integer(c_int32_t), intent(in) :: spare, max
    integer(c_int32_t), intent(inout) :: count
    integer(c_int32_t), dimension(*), intent(inout) :: lengths
    character(len=*), dimension(*), intent(inout) :: lines
    integer(c_int32_t), intent(out) :: status
    character(kind=c_char), allocatable :: c_lines(:)
    integer :: k, at, n
    n = merge(int(max), 0, max > 0)
    allocate(c_lines(KVR_UPHYSE_LINE_LENGTH * n))
    do k = 1, n
      at = (k - 1) * KVR_UPHYSE_LINE_LENGTH
      call kvr_put(lines(k), c_lines(at + 1:at + KVR_UPHYSE_LINE_LENGTH))
    end do
    call kvr_c_uphyse(values, spare, max, count, lengths, c_lines, status)
    do k = 1, n
      at = (k - 1) * KVR_UPHYSE_LINE_LENGTH
      call kvr_get(c_lines(at + 1:at + KVR_UPHYSE_LINE_LENGTH), lines(k))
    end do
  end subroutine

  ! ---- The copies ----------------------------------------------------------------------

  ! BUFFER receives TEXT, blank-padded, or its first size(BUFFER) characters: nothing is
  ! read past len(TEXT).
  pure subroutine kvr_put(text, buffer)
    character(len=*), intent(in) :: text
    character(kind=c_char), dimension(:), intent(out) :: buffer
    integer :: k
    do k = 1, size(buffer)
      if (k <= len(text)) then
        buffer(k) = text(k:k)
      else
        buffer(k) = ' '
      end if
    end do
  end subroutine

  ! The first characters of TEXT receive BUFFER, cut to len(TEXT): nothing is written
  ! past len(TEXT), nor past size(BUFFER).
  pure subroutine kvr_get(buffer, text)
    character(kind=c_char), dimension(:), intent(in) :: buffer
    character(len=*), intent(inout) :: text
    integer :: k
    do k = 1, min(len(text), size(buffer))
      text(k:k) = buffer(k)
    end do
  end subroutine

end module kvr7dbio

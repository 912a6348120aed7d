! SPDX-License-Identifier: MIT
! Host program in Fortran: passes the library texts of fixed, assumed (len=*) and deferred
! (len=:, allocatable) length, shorter than, exactly as long as and longer than the
! length the library takes, and checks each routine's answer. Run under valgrind, it
! shows that no text is read past its end: the module gives the library a copy at its
! length. A longer text whose characters do not fit is refused with the routine's own
! answer; one that is longer only by blanks is taken.
program texts_host
  use kvr7dbio
  implicit none
  integer, parameter :: unit = 31
  character(len=:), allocatable :: deferred
  character(len=7) :: short
  character(len=KVR_OPNTLDBF_FNAME_LENGTH) :: exact
  character(len=120) :: long
  integer :: iostat, ierr, failures
  logical :: there

  failures = 0

  ! ---- File names: dll_opntldbf opens (IMODE 2 makes the file), refuses a name too long
  deferred = 'a.dat'
  call opened(deferred, 'a deferred 5-character name', 'a.dat')
  short = 'b.dat'
  call opened(short, 'a fixed 7-character name', 'b.dat')
  exact = 'c.dat'
  call opened(exact, 'a fixed 80-character name', 'c.dat')
  long = 'd.dat'
  call opened(long, 'a fixed 120-character name, blanks after the 80th', 'd.dat')
  call passed_on('e.dat', 'a literal through an assumed-length dummy', 'e.dat')
  long = repeat('x', 90) // '.dat'
  call dll_opntldbf(unit, 2, long, 1, 2, 1, 0, iostat)
  call expect(iostat == KVR_IOSTAT_NAME_REFUSED, 'a 94-character name is refused')
  inquire(file=long, exist=there)
  call expect(.not. there, 'nothing is made for a refused name')

  ! ---- A progress line with a deferred 3-character type, and one with a type too long
  deferred = 'abc'
  call dll_opntldbf(unit, 2, 'log.txt', 1, 2, 1, 0, iostat)
  call expect(iostat == 0, 'the log opens')
  call dll_wrttllog(unit, 3, 7, 2, deferred)
  call dll_wrttllog(unit, 3, 8, 2, repeat('y', 21))
  call dll_clstldbf(unit, iostat)
  call expect_log()

  ! ---- An environment variable: names of every kind, values cut and padded
  call environment()

  ! ---- A directory whose LENGTH says more than the text holds: only its own characters
  call joined()

  ! ---- The writing road: a header before the start answers 28 whatever the text's
  ! length; a name that does not fit is refused before the library sees it.
  deferred = 'BEAM'
  call dll_dihed2(1, 1, deferred, 0.0, 0, 'T', 0, '', ierr, 41)
  call expect(ierr == KVR_IERR_NOT_STARTED, 'a header before the start answers 28')
  call dll_dihed2(1, 1, repeat('M', 21), 0.0, 0, 'T', 0, '', ierr, 41)
  call expect(ierr == KVR_IERR_TEXT_TOO_LONG, 'a 21-character model name is refused')
  call dll_dihed2(1, 1, 'BEAM', 0.0, 0, 'T', 0, repeat('z', 11), ierr, 41)
  call expect(ierr == KVR_IERR_TEXT_TOO_LONG, 'an 11-character HTEXT is refused')

  ! ---- A model file name: a missing file, and a name too long for the library
  call started('no-such-model.DMP', KVR_USTRT2_OPEN_FAILED, 'a missing model file')
  call started(repeat('m', 81), KVR_USTRT2_NAME_TOO_LONG, 'an 81-character model name')

  ! ---- A text the library returns, into variables shorter and longer than its length
  call returned()

  deallocate(deferred)  ! a host's own text: the leak checker would count it at the end
  if (failures > 0) stop 1
  print '(a)', ' passed'

contains

  subroutine expect(ok, what)
    logical, intent(in) :: ok
    character(len=*), intent(in) :: what
    if (.not. ok) then
      print '(2a)', ' FAILED ', what
      failures = failures + 1
    end if
  end subroutine

  ! Opens NAME with IMODE 2 (the file is made) and closes it: FILE must then exist.
  subroutine opened(name, what, file)
    character(len=*), intent(in) :: name, what, file
    integer :: status
    logical :: exists
    call dll_opntldbf(unit, 2, name, 1, 2, 1, 0, status)
    call expect(status == 0, what // ' opens')
    call dll_clstldbf(unit, status)
    inquire(file=file, exist=exists)
    call expect(exists, what // ' names its file')
  end subroutine

  ! The name reaches dll_opntldbf as an assumed-length dummy of its caller.
  subroutine passed_on(name, what, file)
    character(len=*), intent(in) :: name, what, file
    call opened(name, what, file)
  end subroutine

  subroutine expect_log()
    character(len=200) :: line
    integer :: lines, status
    open(newunit=lines, file='log.txt', status='old', action='read')
    read(lines, '(a)', iostat=status) line
    call expect(status == 0, 'the log holds a line')
    call expect(index(line, 'PROCESSING LOAD STEP') > 0 .and. index(line, 'TYPE abc') > 0 &
                .and. len_trim(line) == index(line, 'TYPE abc') + 7, &
                'the progress line shows the type as given: ' // trim(line))
    read(lines, '(a)', iostat=status) line
    call expect(status /= 0, 'a type too long writes no line')
    close(lines)
  end subroutine

  subroutine environment()
    character(len=:), allocatable :: name, value
    character(len=300) :: want, longvalue
    integer :: n
    call get_environment_variable('PATH', want, n)
    name = 'PATH'
    allocate(character(len=3) :: value)
    call dll_envirn(name, value)
    call expect(value == want(1:3), 'a value cut to a 3-character variable')
    longvalue = ' '
    call dll_envirn('PATH' // repeat(' ', 40), longvalue)
    if (n <= KVR_ENVIRN_VALUE_LENGTH) then
      call expect(longvalue == want, 'a value in a 300-character variable')
    end if
    longvalue = repeat('#', 300)
    call dll_envirn(repeat('P', 31), longvalue)
    call expect(longvalue == ' ', 'a 31-character name answers a blank value')
  end subroutine

  subroutine joined()
    character(len=:), allocatable :: directory, path
    character(len=10) :: file
    directory = 'dir'
    file = 'x.txt'
    allocate(character(len=200) :: path)
    path(:) = ' '
    call dll_tlmknm(directory, 50, file, path)
    call expect(path == 'dir/x.txt', 'a directory read at its own length: ' // trim(path))
    path = repeat('#', 200)
    call dll_tlmknm(directory, 50, 'name-too-long', path)
    call expect(path == ' ', 'an 11-character file name answers a blank path')
  end subroutine

  subroutine started(name, want, what)
    character(len=*), intent(in) :: name, what
    integer, intent(in) :: want
    integer :: work(2), size, status
    size = 2
    status = -1
    call dll_ustrt2(name, work, size, status)
    call expect(status == want, what)
  end subroutine

  subroutine returned()
    integer :: codes(5), k
    character(len=3) :: cut
    character(len=:), allocatable :: padded
    do k = 1, 5
      codes(k) = ichar('HELLO'(k:k)) + int(z'20202000')
    end do
    call dll_ua1cha(codes, 5, cut)
    call expect(cut == 'HEL', 'a returned text cut to 3 characters')
    allocate(character(len=100) :: padded)
    padded = repeat('#', 100)
    call dll_ua1cha(codes, 5, padded)
    call expect(padded(1:KVR_UA1CHA_TEXT_LENGTH) == 'HELLO' .and. &
                padded(KVR_UA1CHA_TEXT_LENGTH + 1:) == repeat('#', 100 - KVR_UA1CHA_TEXT_LENGTH), &
                'a returned text fills its 80 characters of 100, the rest left as it was')
  end subroutine

end program texts_host

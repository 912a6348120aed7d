! SPDX-License-Identifier: MIT
! A reader in miniature, in Fortran: the queries of kvr7_read.c through the module
! kvr7dbio ("use kvr7dbio") alone. Opens a saved model through the reading road and
! prints its sizes, its first nodes and elements, the names of its bodies and surfaces,
! and which elements lie with a face on the first surface (a face search), line for
! line as kvr7_read.c prints them.
!
! Usage: kvr7-read-fortran [MODEL]
!
! MODEL is the model file, its name at most 80 characters (block.DMP in the current
! directory when none is given; a longer name is refused by the module, dll_ustrt2
! answering status 3). examples/block.DMP is a block of 3 x 3 x 3 HE8 elements on 64
! nodes, its bottom and top the surfaces BOTTOM and TOP. The model file is only read.
! When a routine refuses, the program prints its name and the status it answered, and
! stops with status 1.
program kvr7_read_fortran
  use kvr7dbio
  use, intrinsic :: iso_c_binding, only: c_int32_t, c_float
  use, intrinsic :: iso_fortran_env, only: error_unit
  implicit none

  integer, parameter :: SHOWN = 4           ! nodes and elements printed
  integer, parameter :: MAX_NODES = 64      ! the most nodes of an element this program prints
  integer, parameter :: FACE_WORDS = 80000  ! the face search's work array: at least 80000 words
  integer(c_int32_t), parameter :: SURFACE = 3, BODY = 4  ! entity kinds

  character(len=:), allocatable :: model, line
  integer(c_int32_t), allocatable :: work(:)
  integer(c_int32_t) :: sizes(20), nodes(MAX_NODES), status, count, k, j, length
  real(c_float) :: xyz(3)

  ! The model's name: the first argument, of any length.
  call get_command_argument(1, length=length)
  if (length > 0) then
    allocate (character(len=length) :: model)
    call get_command_argument(1, model)
  else
    model = 'block.DMP'
  end if

  ! dll_ustrt2 wants a work array of twice the highest node number. A first guess; when
  ! it answers 9 the model is loaded but the session not started: once more with the
  ! size the model needs (model-size position 6, the highest node).
  allocate (work(1024))
  call dll_ustrt2(model, work, size(work, kind=c_int32_t), status)
  if (status == KVR_USTRT2_WORK_TOO_SMALL) then
    call dll_usize(sizes)
    deallocate (work)
    allocate (work(2 * sizes(6)))
    call dll_ustrt2(model, work, size(work, kind=c_int32_t), status)
  end if
  call check(status, 'dll_ustrt2')

  ! The model-size vector: position 1 points, 2 lines, 3 surfaces, 4 bodies, 6 the
  ! highest node, 7 the most nodes of an element, 8 the highest element.
  call dll_usize(sizes)
  print '(a)', 'model ' // model
  print '(4(a, i0))', 'points ', sizes(1), ', lines ', sizes(2), ', surfaces ', sizes(3), &
      ', bodies ', sizes(4)
  print '(3(a, i0), a)', 'nodes ', sizes(6), ', elements ', sizes(8), ', at most ', sizes(7), &
      ' nodes an element'
  if (sizes(7) > MAX_NODES) then
    write (error_unit, '(a, i0, a)') 'kvr7-read-fortran: elements of more than ', MAX_NODES, &
        ' nodes'
    stop 1
  end if

  do k = 1, min(SHOWN, sizes(6))
    call dll_unode(k, xyz, status)
    call check(status, 'dll_unode')
    print '(a)', 'node ' // text(k) // ':' // real_text(xyz(1)) // real_text(xyz(2)) // &
        real_text(xyz(3))
  end do
  do k = 1, min(SHOWN, sizes(8))
    count = element_nodes(k, nodes)
    line = 'element ' // text(k) // ':'
    do j = 1, count
      line = line // ' ' // text(nodes(j))
    end do
    print '(a)', line
  end do
  do k = 1, sizes(4)
    print '(a)', 'body ' // text(k) // ': ' // entity_name(BODY, k)
  end do
  do k = 1, sizes(3)
    print '(a)', 'surface ' // text(k) // ': ' // entity_name(SURFACE, k)
  end do

  ! The face search: the elements with a face on surface 1, and that face of the first
  ! of them, its nodes given as positions in the element's node list.
  if (sizes(3) >= 1) call face_search()
  deallocate (work, model)
  if (allocated(line)) deallocate (line)

contains

  ! Stops the program when STATUS is not 0, naming the routine that answered it.
  subroutine check(status, routine)
    integer(c_int32_t), intent(in) :: status
    character(len=*), intent(in) :: routine
    if (status == 0) return
    write (error_unit, '(a, i0)') 'kvr7-read-fortran: ' // routine // ' answered status ', status
    stop 1
  end subroutine

  ! N as a text of its digits.
  function text(n) result(s)
    integer(c_int32_t), intent(in) :: n
    character(len=:), allocatable :: s
    character(len=12) :: buffer
    write (buffer, '(i0)') n
    s = trim(buffer)
  end function

  ! A blank and X: a whole number by its digits, as printf's "%g" shows it.
  function real_text(x) result(s)
    real(c_float), intent(in) :: x
    character(len=:), allocatable :: s
    character(len=32) :: buffer
    if (abs(x) < 1.0e6 .and. abs(x - aint(x)) <= 0.0) then
      write (buffer, '(i0)') nint(x)
    else
      write (buffer, '(g0)') x
    end if
    s = ' ' // trim(adjustl(buffer))
  end function

  ! The name of entity NUMBER of KIND without its trailing blanks.
  function entity_name(kind, number) result(s)
    integer(c_int32_t), intent(in) :: kind, number
    character(len=:), allocatable :: s
    character(len=KVR_UNAMG2_NAME_LENGTH) :: name
    integer(c_int32_t) :: status
    call dll_unamg2(kind, number, name, status)
    call check(status, 'dll_unamg2')
    s = trim(name)
  end function

  ! The nodes of ELEMENT into LIST (MAX_NODES numbers); answers their count.
  integer(c_int32_t) function element_nodes(element, list) result(count)
    integer(c_int32_t), intent(in) :: element
    integer(c_int32_t), intent(inout) :: list(MAX_NODES)
    integer(c_int32_t) :: status
    count = 0
    call dll_uelem(element, list, count, status)
    call check(status, 'dll_uelem')
  end function

  subroutine face_search()
    integer(c_int32_t) :: carrier_kind, carrier, face_node_count, face_nodes(16), face
    integer(c_int32_t) :: orientation, element_count, status, count, k
    integer(c_int32_t) :: element(MAX_NODES)
    integer(c_int32_t), allocatable :: face_work(:)  ! released on return
    carrier_kind = 0
    carrier = 0
    face_node_count = 0
    face = 0
    orientation = 0
    element_count = 0
    allocate (face_work(FACE_WORDS))
    call dll_ufacg2(SURFACE, 1, 0, 0, carrier_kind, carrier, face_node_count, face_nodes, &
                    face, orientation, element_count, face_work, size(face_work, kind=c_int32_t), &
                    status)
    call check(status, 'dll_ufacg2')
    line = 'elements with a face on surface ' // entity_name(SURFACE, 1_c_int32_t) // ':'
    do k = 1, element_count
      line = line // ' ' // text(face_work(k))
    end do
    print '(a)', line
    if (element_count == 0) return
    count = element_nodes(face_work(1), element)
    line = 'element ' // text(face_work(1)) // ', face ' // text(face) // ': positions'
    do k = 1, face_node_count
      line = line // ' ' // text(face_nodes(k))
    end do
    line = line // ', nodes'
    do k = 1, face_node_count
      if (face_nodes(k) >= 1 .and. face_nodes(k) <= count) then
        line = line // ' ' // text(element(face_nodes(k)))
      end if
    end do
    print '(a)', line
  end subroutine

end program kvr7_read_fortran
